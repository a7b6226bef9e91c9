#pragma once

#include <windows.h>
#include <winternl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walk/folder_listing-win32.h"
#include "platform/walk/host_mount_points-win32.h"

namespace platform {

// Under Wine 8 a Unix link to a file shows as a plain file and deleting it deletes the target,
// and Wine follows links whatever flags are passed: an opened entry is checked to be the one
// its folder listed before anything is done to it. Wine enters a bind mount as a plain folder
// too, so a folder is entered only when the host's mount table, as it is then, has no mount on it.
class WineGuard {
 public:
  explicit WineGuard(const ProcessFacts& facts) : mountPoints_(facts) {}

  // The name Wine keeps for an open entry, with links resolved ("\??\Z:\..."): the Unix path
  // its server resolved when the entry was opened. It lives in the guard until its next use.
  std::optional<std::u16string_view> resolvedName(HANDLE entry);

  // True when the open entry is the one listed as name in a folder whose entries resolve below
  // folderResolved: its resolved name is that prefix with name added, as Wine writes a last
  // element, and, among names that resolve alike, its file id is the one listed for its name.
  bool isWhereItWasListed(std::u16string_view folderResolved, const std::vector<Lookalike>& lookalikes,
                          std::string_view name, HANDLE entry);

  // The same, and the entry is no folder another file system is mounted on: a folder to enter.
  bool isFolderToEnter(std::u16string_view folderResolved, const std::vector<Lookalike>& lookalikes,
                       std::string_view name, HANDLE entry);

 private:
  HostMountPoints mountPoints_;
  std::vector<ULONGLONG> nameBuffer_ = std::vector<ULONGLONG>((sizeof(UNICODE_STRING) + 65536) / sizeof(ULONGLONG));
  std::u16string_view lastPassed_;  // the resolved name the guard last read, in nameBuffer_
};

}  // namespace platform
