/*
 * Fills a folder's mark from its open descriptor with fstat, name_to_handle_at and statx, and
 * gives none when both the handle and the birth time are missing.
 */
#include "platform/folder_mark-posix.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// The file system's handle of the open folder, with the mount it was taken through.
bool takeHandle(int folder, FolderMark& mark) {
  // The handle's bytes follow its fixed header, so the storage has room for both and is aligned
  // for the header.
  alignas(file_handle) unsigned char storage[sizeof(file_handle) + MAX_HANDLE_SZ] = {};
  file_handle* handle = reinterpret_cast<file_handle*>(storage);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mount = 0;
  if (name_to_handle_at(folder, "", handle, &mount, AT_EMPTY_PATH) != 0) return false;
  mark.handleType = handle->handle_type;
  mark.handleMount = mount;
  // handle_bytes went in as the room available and came back as the length used, so only that many
  // bytes are copied.
  mark.handle.assign(reinterpret_cast<const char*>(handle->f_handle), handle->handle_bytes);
  return true;
}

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
  const bool handled = takeHandle(folder, mark);
  const bool born = takeBirth(folder, mark);
  if (!handled && !born) return std::nullopt;
  return mark;
}

}  // namespace platform
