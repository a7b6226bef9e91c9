#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_system.h"

namespace platform {
namespace {

SystemError lastError(const char* operation, const std::string& path) { return SystemError{operation, path, errno}; }

// A path the kernel takes in one call, or, for a deeper one, a descriptor of a folder on the
// way plus the rest of the path relative to it: the sweep reaches any depth.
class AnchoredPath {
 public:
  explicit AnchoredPath(const std::string& path) : relative_(path) {
    std::size_t start = 0;
    while (path.size() - start >= PATH_MAX) {
      const std::size_t cut = path.rfind('/', start + PATH_MAX - 2);
      if (cut == std::string::npos || cut < start) break;
      const std::string step = cut == 0 ? "/" : path.substr(start, cut - start);
      const int next = openat(folder_, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      release();
      folder_ = next;
      start = cut + 1;
      if (next < 0) break;
    }
    relative_ = path.substr(start);
  }
  AnchoredPath(const AnchoredPath&) = delete;
  AnchoredPath& operator=(const AnchoredPath&) = delete;
  ~AnchoredPath() { release(); }

  int folder() const { return folder_; }
  const char* relative() const { return relative_.c_str(); }

 private:
  void release() {
    if (folder_ >= 0) close(folder_);
  }
  int folder_ = AT_FDCWD;
  std::string relative_;
};

// d_type answers without a further call on the usual file systems; a link never counts.
bool countsAsFolder(int folder, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat status;
  return fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

bool isDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

DIR* openFolder(const std::string& dir) {
  const AnchoredPath anchored(dir);
  const int fd = openat(anchored.folder(), anchored.relative(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* stream = fdopendir(fd);
  if (!stream) close(fd);
  return stream;
}

}  // namespace

Listing SystemFileSystem::list(const std::string& dir) {
  if (dir.empty()) return Listing{{}, SystemError{"opendir", dir, ENOENT}};
  DIR* stream = openFolder(dir);
  if (!stream) return Listing{{}, lastError("opendir", dir)};
  Listing listing;
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    if (!isDotOrDotDot(entry->d_name)) listing.entries.push_back({entry->d_name, countsAsFolder(dirfd(stream), *entry)});
  }
  if (errno != 0) listing = Listing{{}, lastError("readdir", dir)};
  closedir(stream);
  return listing;
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  if (path.empty()) return SystemError{"stat", path, ENOENT};
  const AnchoredPath anchored(path);
  struct stat status;
  if (fstatat(anchored.folder(), anchored.relative(), &status, 0) != 0) return lastError("stat", path);
  return {};
}

// There is no read-only step here: unlink ignores a file's own mode.
MaybeError SystemFileSystem::remove(const std::string& path) {
  const AnchoredPath anchored(path);
  if (unlinkat(anchored.folder(), anchored.relative(), 0) == 0) return {};
  if (unlinkat(anchored.folder(), anchored.relative(), AT_REMOVEDIR) == 0) return {};
  return lastError("rmdir", path);
}

std::string SystemFileSystem::currentDirectory() {
  char* path = getcwd(nullptr, 0);  // allocates as much as the path needs, at any depth
  if (!path) return {};
  std::string result(path);
  free(path);
  return result;
}

void SystemFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

}  // namespace platform
