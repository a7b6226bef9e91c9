#include "platform/walk/host_mount_points-win32.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "platform/nt/wide_path-win32.h"
#include "platform/wine/host_process-win32.h"
#include "platform/wine/linux_host-win32.h"

namespace platform {

HostMountPoints::HostMountPoints(const ProcessFacts& facts) {
  const std::optional<std::string>& path = facts.hostMountTable;
  if (!path) return;
  HANDLE table = CreateFileW(wideText(linuxHostPath(*path)).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (table == INVALID_HANDLE_VALUE) return;
  table_ = Handle(table);  // read at the first look: a sweep that enters no folder needs none
}

const std::vector<std::wstring>& HostMountPoints::now() {
  if (table_.get() && readFromStart(table_.get(), fresh_) == 0 && fresh_ != text_) {
    std::swap(text_, fresh_);
    points_ = mountPointsInTable(text_);
  }
  return points_;
}

}  // namespace platform
