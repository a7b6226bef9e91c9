#include "platform/walk/folder_mark-linux.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool takeBirth(int folder, FolderMark& mark) {
  struct statx status;
  if (statx(folder, "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 || !(status.stx_mask & STATX_BTIME)) return false;
  mark.birth = std::pair{static_cast<std::int64_t>(status.stx_btime.tv_sec), status.stx_btime.tv_nsec};
  return true;
}

}  // namespace

std::optional<FolderMark> markOf(int folder) {
  struct stat status;
  if (fstat(folder, &status) != 0) return std::nullopt;
  FolderMark mark;
  mark.device = status.st_dev;
  mark.inode = status.st_ino;
  mark.handle = handleOf(folder);
  const bool born = takeBirth(folder, mark);
  if (!mark.handle && !born) return std::nullopt;
  return mark;
}

}  // namespace platform
