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

bool isDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// d_type answers without a further call on the usual file systems; a link never counts.
bool countsAsFolder(int folder, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat status;
  return fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// Opens a folder by a path of any length: the kernel takes at most PATH_MAX bytes in one call,
// so a longer path is opened in steps, each relative to the folder reached before.
int openFolderAnywhere(int base, const std::string& path, int flags) {
  int folder = base;
  std::size_t start = 0;
  while (path.size() - start >= PATH_MAX) {
    const std::size_t cut = path.rfind('/', start + PATH_MAX - 2);
    if (cut == std::string::npos || cut < start) break;
    const std::string step = cut == 0 ? "/" : path.substr(start, cut - start);
    const int next = openat(folder, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder != base) close(folder);
    if (next < 0) return -1;
    folder = next;
    start = cut + 1;
  }
  const int opened = openat(folder, path.c_str() + start, flags | O_DIRECTORY | O_CLOEXEC);
  if (folder != base) close(folder);
  return opened;
}

// Where a call on path goes: its folder's descriptor and its own name, which points into path.
struct Target {
  int folder;
  const char* name;
};

}  // namespace

// Every call reaches its entry through a descriptor of the entry's folder, held while the
// sweep works in that folder: each call looks up one name instead of walking the whole path,
// depth has no limit, and nothing renamed above can lead a call elsewhere.
struct SystemFileSystem::State {
  std::string folderPath;
  int folder = -1;

  ~State() { release(); }
  void release() {
    if (folder >= 0) close(folder);
    folder = -1;
  }
  void hold(std::string path, int fd) {
    release();
    folderPath = std::move(path);
    folder = fd;
  }
  bool holds(std::string_view path) const { return folder >= 0 && folderPath == path; }

  // The folder of path, opened (from the one held when it lies below it) and held; -1 when it
  // cannot be opened.
  int folderOf(std::string_view parent) {
    if (holds(parent)) return folder;
    const bool below = folder >= 0 && parent.size() > folderPath.size() && parent.starts_with(folderPath) &&
                       (folderPath.back() == '/' || parent[folderPath.size()] == '/');
    const std::string rest(below ? parent.substr(folderPath.size() + (folderPath.back() == '/' ? 0 : 1)) : parent);
    const int opened = openFolderAnywhere(below ? folder : AT_FDCWD, rest, O_PATH);
    if (opened < 0) return -1;
    hold(std::string(parent), opened);
    return folder;
  }

  Target targetOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return {AT_FDCWD, path.c_str()};
    return {folderOf(std::string_view(path.data(), cut == 0 ? 1 : cut)), path.c_str() + cut + 1};
  }
};

SystemFileSystem::SystemFileSystem() : state_(std::make_unique<State>()) {}
SystemFileSystem::~SystemFileSystem() = default;

Listing SystemFileSystem::list(const std::string& dir) {
  if (dir.empty()) return Listing{{}, SystemError{"opendir", dir, ENOENT}};
  const Target target = state_->targetOf(dir);
  const int fd = target.folder == -1 ? -1 : openat(target.folder, target.name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Listing{{}, lastError("opendir", dir)};
  const int kept = fcntl(fd, F_DUPFD_CLOEXEC, 0);  // the sweep works in this folder next
  DIR* stream = fdopendir(fd);
  if (!stream) {
    close(fd);
    if (kept >= 0) close(kept);
    return Listing{{}, lastError("opendir", dir)};
  }
  Listing listing;
  errno = 0;
  while (const dirent* entry = readdir(stream)) {
    if (!isDotOrDotDot(entry->d_name)) listing.entries.push_back({entry->d_name, countsAsFolder(dirfd(stream), *entry)});
  }
  if (errno != 0) listing = Listing{{}, lastError("readdir", dir)};
  closedir(stream);
  if (kept >= 0) state_->hold(dir, kept);
  return listing;
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  if (path.empty()) return SystemError{"stat", path, ENOENT};
  const Target target = state_->targetOf(path);
  struct stat status;
  if (target.folder == -1 || fstatat(target.folder, target.name, &status, 0) != 0) return lastError("stat", path);
  return {};
}

// There is no read-only step here: unlink ignores a file's own mode.
MaybeError SystemFileSystem::remove(const std::string& path) {
  const Target target = state_->targetOf(path);
  if (target.folder == -1) return lastError("unlink", path);
  if (unlinkat(target.folder, target.name, 0) == 0) return {};
  if (unlinkat(target.folder, target.name, AT_REMOVEDIR) == 0) return {};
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
