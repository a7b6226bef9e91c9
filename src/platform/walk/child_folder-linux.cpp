#include "platform/walk/child_folder-linux.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/walk/file_handle-linux.h"

namespace platform {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A kernel without the call says ENOSYS; a sandbox that filters calls it does not know may say EPERM.
bool lacksCall(int error) { return error == ENOSYS || error == EPERM; }

std::optional<std::uint64_t> deviceOf(int folder) {
  struct stat status;
  if (fstat(folder, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_dev);
}

// Set in what stands for the mount of a folder whose file system gives no handles; mount ids
// never reach it.
constexpr std::uint64_t withoutHandles = std::uint64_t{1} << 63;

// The mount the kernel reports for an open descriptor in /proc/self/fdinfo; none with errno
// set when that cannot be read, and ENOENT also where the kernel leaves the mount out.
std::optional<std::uint64_t> mountInDescriptorInfo(int folder) {
  char path[48];
  std::snprintf(path, sizeof path, "/proc/self/fdinfo/%d", folder);
  const int info = ::open(path, O_RDONLY | O_CLOEXEC);
  if (info < 0) return std::nullopt;
  char text[1024];
  const ssize_t got = read(info, text, sizeof text - 1);
  const int error = errno;
  close(info);
  if (got < 0) {
    errno = error;
    return std::nullopt;
  }
  const std::string_view lines(text, static_cast<std::size_t>(got));
  constexpr std::string_view key = "\nmnt_id:\t";
  const std::size_t at = lines.find(key);
  std::uint64_t mount = 0;
  if (at == std::string_view::npos ||
      std::from_chars(lines.data() + at + key.size(), lines.data() + lines.size(), mount).ec != std::errc{}) {
    errno = ENOENT;
    return std::nullopt;
  }
  return mount;
}

// Which mount an open folder lies on, as far as check can tell; check is lowered when the
// kernel cannot tell the mount. None, with errno set, when it cannot be told now.
std::optional<std::uint64_t> mountOf(int folder, MountCheck& check) {
  if (check == MountCheck::mountId) {
    struct statx status;
    const int got = statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &status);
    if (got == 0 && (status.stx_mask & STATX_MNT_ID)) return status.stx_mnt_id;
    if (got != 0 && !lacksCall(errno) && errno != EINVAL) return std::nullopt;
    check = MountCheck::descriptorInfo;  // an older kernel answers without the mount, or not at all
  }
  if (check == MountCheck::descriptorInfo) {
    const std::optional<std::uint64_t> mount = mountInDescriptorInfo(folder);
    if (mount || errno != ENOENT) return mount;
    check = MountCheck::handleMount;  // no /proc here, or a kernel before 3.15
  }
  if (check == MountCheck::handleMount) {
    const std::optional<FileHandle> handle = handleOf(folder);
    if (handle) return static_cast<std::uint64_t>(handle->mount);
    // A file system without handles is told by its device, set apart from every mount id: a
    // folder on it is never taken for one on a file system that has them.
    if (errno == EOPNOTSUPP) {
      const std::optional<std::uint64_t> device = deviceOf(folder);
      return device ? std::optional(withoutHandles | *device) : std::nullopt;
    }
    if (!lacksCall(errno)) return std::nullopt;
    check = MountCheck::device;
  }
  return deviceOf(folder);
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
  std::optional<std::uint64_t> parentMount = childMount ? mountOf(parent, check_) : std::nullopt;
  if (parentMount && check_ != before) childMount = mountOf(fd, check_);  // both judged the same way
  const int error = errno;
  if (childMount && parentMount && *childMount == *parentMount) return fd;
  close(fd);
  // Short of descriptors the caller frees one and tries again; any other failure keeps it out.
  errno = childMount && parentMount ? EXDEV : error == EMFILE || error == ENFILE ? error : EIO;
  return -1;
}

}  // namespace platform
