#include "platform/child_folder-posix.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

namespace platform {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A kernel without the call says ENOSYS; a sandbox that filters calls it does not know may say EPERM.
bool lacksCall(int error) { return error == ENOSYS || error == EPERM; }

// Which mount an open folder lies on, as far as check can tell; check is lowered when the
// kernel cannot tell the mount.
std::optional<std::uint64_t> mountOf(int folder, MountCheck& check) {
  if (check == MountCheck::mountId) {
    struct statx status;
    const int got = statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &status);
    if (got == 0 && (status.stx_mask & STATX_MNT_ID)) return status.stx_mnt_id;
    if (got != 0 && !lacksCall(errno) && errno != EINVAL) return std::nullopt;
    check = MountCheck::device;  // an older kernel answers without the mount, or not at all
  }
  struct stat status;
  if (fstat(folder, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_dev);
}

}  // namespace

int ChildFolderOpener::open(int parent, const char* name) {
  if (check_ == MountCheck::resolveNoXdev) {
    open_how how{};
    how.flags = folderFlags;
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS;
    const long fd = syscall(SYS_openat2, parent, name, &how, sizeof how);
    if (fd >= 0 || !lacksCall(errno)) return static_cast<int>(fd);
    check_ = MountCheck::mountId;
  }
  return openComparingMounts(parent, name);
}

// Opens first, then compares the opened folder's mount with its parent's, so nothing can be
// swapped in between.
int ChildFolderOpener::openComparingMounts(int parent, const char* name) {
  const int fd = openat(parent, name, folderFlags);
  if (fd < 0) return -1;
  const MountCheck before = check_;
  std::optional<std::uint64_t> childMount = mountOf(fd, check_);
  std::optional<std::uint64_t> parentMount = mountOf(parent, check_);
  if (check_ != before) childMount = mountOf(fd, check_);  // both judged the same way
  if (childMount && parentMount && *childMount == *parentMount) return fd;
  close(fd);
  errno = childMount && parentMount ? EXDEV : EIO;
  return -1;
}

}  // namespace platform
