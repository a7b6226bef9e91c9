#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/child_folder-posix.h"
#include "platform/file_system.h"
#include "platform/folder_listing-posix.h"
#include "platform/folder_mark-posix.h"
#include "platform/working_directory.h"

namespace platform {
namespace {

SystemError errorOf(const char* operation, const std::string& path, int code) { return SystemError{operation, path, code}; }
SystemError lastError(const char* operation, const std::string& path) { return errorOf(operation, path, errno); }

bool isDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// One folder on the sweep's current path, held open while the sweep works in it or below it.
struct HeldFolder {
  std::size_t pathLength;  // its path is the held path up to here
  int fd;                  // -1 while closed to spare descriptors, or once it cannot be reached again
  bool reachable = true;
};

// The entry a call names: the descriptor of its held folder and its own name within it.
struct Target {
  int folder = -1;
  const char* name = nullptr;
};

constexpr std::size_t listingBufferSize = 32 * 1024;

}  // namespace

// The sweep starts from the folder the process stands in, opened as "." once at the start; its
// path text, taken at the same moment, is the only path a first listing may name.
// From there every folder is opened from the descriptor of the one above it by its single name,
// never through a link or across a mount, and held while the sweep works in it or below it;
// every status query and removal names one entry of a held folder. A call is served only on
// the start or on an entry of a held folder, so nothing renamed, swapped or mounted meanwhile
// can lead a call outside the tree, and each call costs the same at any depth. When descriptors
// run short, the farthest ancestors are closed and later reopened through ".." from the folder
// below, and used only when they are the very folder that was closed.
struct SystemFileSystem::State {
  int start = -1;
  std::string startPath;
  bool started = false;
  std::string heldPath;            // the path of the deepest held folder
  std::vector<HeldFolder> held;    // from the start down the current path
  std::size_t closedBelow = 0;     // held folders below this index are closed to spare descriptors
  // The marks of the folders closed to spare descriptors, one for each index below closedBelow:
  // a folder is used again only when it is the very one that was closed.
  std::vector<FolderMark> closedMarks;
  // The folder the sweep last entered, or tried to, and left: the walk removes it next, and
  // only a folder may go by that path, never what took its place meanwhile.
  std::string leftFolder;
  ChildFolderOpener opener;
  std::vector<char> listingBuffer = std::vector<char>(listingBufferSize);

  ~State() {
    if (start >= 0) close(start);
    for (const HeldFolder& folder : held) {
      if (folder.fd >= 0) close(folder.fd);
    }
  }

  // Closes the farthest open ancestor to free a descriptor; false when none is left to close.
  // A folder the system gives no lasting mark of is kept open: it could never be told again
  // from a folder made later with its inode number, so deeper folders wait for descriptors.
  bool spareDescriptor() {
    if (closedBelow + 1 >= held.size()) return false;
    HeldFolder& far = held[closedBelow];
    std::optional<FolderMark> mark = far.fd >= 0 ? markOf(far.fd) : FolderMark{};
    if (!mark) return false;
    if (far.fd >= 0) close(far.fd);
    far.fd = -1;
    closedMarks.push_back(std::move(*mark));
    ++closedBelow;
    return true;
  }

  template <typename Open>
  int openSparing(Open open) {
    for (;;) {
      const int fd = open();
      if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || !spareDescriptor()) return fd;
    }
  }

  // Before the deepest held folder is let go: its parent, if closed, is reopened through ".."
  // from it, and kept only when it is the folder recorded on the way down.
  void regainParentOfDeepest() {
    const std::size_t parent = held.size() - 2;
    if (parent >= closedBelow) return;
    HeldFolder& above = held[parent];
    const int child = held.back().fd;
    const int fd = above.reachable && child >= 0
                       ? openSparing([child] { return openat(child, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); })
                       : -1;
    closedBelow = parent;
    const FolderMark closed = std::move(closedMarks.back());
    closedMarks.pop_back();
    if (fd >= 0 && markOf(fd) == closed) {
      above.fd = fd;
      return;
    }
    if (fd >= 0) close(fd);
    above.reachable = false;  // moved away meanwhile: what is left to do there is out of reach
  }

  // Lets go of every held folder below the one at index.
  void leaveTo(std::size_t index) {
    while (held.size() > index + 1) {
      leftFolder.assign(heldPath, 0, held.back().pathLength);
      regainParentOfDeepest();
      if (held.back().fd >= 0) close(held.back().fd);
      held.pop_back();
    }
    heldPath.resize(held[index].pathLength);
  }

  // The held folder path is an entry of, by its index; held.size() when there is none.
  std::size_t parentIndexOf(const std::string& path, const char*& name) const {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return held.size();
    name = path.c_str() + cut + 1;
    // One name, whole: not empty, not "." or "..", and no NUL the system would stop at.
    if (*name == 0 || isDotOrDotDot(name) || std::strlen(name) != path.size() - cut - 1) return held.size();
    for (std::size_t i = held.size(); i-- > 0;) {
      const std::size_t length = held[i].pathLength;
      if (length > cut + 1) continue;
      // The root is the only folder path that ends in a separator; its entries add no other.
      const std::size_t expectedCut = heldPath[length - 1] == '/' ? length - 1 : length;
      if (cut == expectedCut && std::memcmp(path.data(), heldPath.data(), length) == 0) return i;
      return held.size();
    }
    return held.size();
  }

  // Where a call on path goes, with the sweep's current path brought to path's folder; no
  // folder (errno set) when path is not an entry of a held folder or that folder is out of reach.
  Target targetOf(const std::string& path) {
    const char* name = nullptr;
    const std::size_t index = parentIndexOf(path, name);
    if (index == held.size()) {
      errno = ENOENT;
      return {};
    }
    leaveTo(index);
    if (held[index].fd < 0) {
      errno = ESTALE;
      return {};
    }
    return {held[index].fd, name};
  }

  Listing listStart(const std::string& dir) {
    started = true;
    if (start < 0) return Listing{{}, errorOf("open", dir, EBADF)};
    if (dir.empty() || dir != startPath) return Listing{{}, errorOf("open", dir, ENOENT)};
    held.push_back({dir.size(), start});
    start = -1;
    heldPath = dir;
    return readFolder(held.back().fd, dir, listingBuffer);
  }

  Listing listChild(const std::string& dir) {
    const Target target = targetOf(dir);
    if (target.folder < 0) return Listing{{}, lastError("open", dir)};
    const int fd = openSparing([&] { return opener.open(target.folder, target.name); });
    if (fd < 0) {
      if (errno == ELOOP || errno == ENOTDIR || errno == EXDEV) return Listing{{}, {}, true};
      const int failure = errno;
      leftFolder = dir;  // swept as an empty folder: its removal is tried next
      return Listing{{}, errorOf("open", dir, failure)};
    }
    if (heldPath.back() != '/') heldPath += '/';
    heldPath += target.name;
    held.push_back({heldPath.size(), fd});
    return readFolder(fd, dir, listingBuffer);
  }
};

SystemFileSystem::SystemFileSystem(StartFolder start) : state_(std::make_unique<State>()) {
  if (!start.isWhereTheProcessStands()) return;
  if (const std::optional<StartFolder::Handle> fd = start.take()) {
    state_->start = static_cast<int>(*fd);
    state_->startPath = start.path();
  }
}

SystemFileSystem::~SystemFileSystem() = default;

Listing SystemFileSystem::list(const std::string& dir) {
  if (!state_->started) return state_->listStart(dir);
  return state_->listChild(dir);
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  const Target target = state_->targetOf(path);
  struct stat status;
  if (target.folder < 0 || fstatat(target.folder, target.name, &status, 0) != 0) return lastError("stat", path);
  return {};
}

// There is no read-only step here: unlink ignores a file's own mode.
MaybeError SystemFileSystem::remove(const std::string& path) {
  const Target target = state_->targetOf(path);
  if (target.folder < 0) return lastError("unlink", path);
  if (path != state_->leftFolder && unlinkat(target.folder, target.name, 0) == 0) return {};
  if (unlinkat(target.folder, target.name, AT_REMOVEDIR) == 0) return {};
  return lastError("rmdir", path);
}

std::string SystemFileSystem::currentDirectory() { return workingDirectory(); }

void SystemFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

}  // namespace platform
