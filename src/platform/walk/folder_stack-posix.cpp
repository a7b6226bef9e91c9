#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/start/working_directory.h"
#include "platform/walk/child_folder-linux.h"
#include "platform/walk/folder_listing-linux.h"
#include "platform/walk/folder_mark-linux.h"
#include "platform/walk/folder_stack.h"

namespace platform {
namespace {

// One name of an entry of a folder: not empty, not "." or "..", no separator and no NUL, at
// which the system would stop reading it.
bool isOneName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// One folder of the stack.
struct HeldFolder {
  std::size_t pathLength;  // its path text is the stack's path text up to here
  int fd;                  // -1 while closed to spare descriptors, or when it cannot be reached
  int failure = 0;         // when set, why it cannot be reached: every call on it fails with this
};

// The root is the one folder path that ends in a separator; no path at all gets none either.
void appendName(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
}

constexpr std::size_t listingBufferSize = 32 * 1024;
constexpr int parentFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

// Every folder is opened from the descriptor of the one below it by its single name, never
// through a link or across a mount, and held while the sweep works in it or below it; every
// status query and removal names one entry of the folder on top, relative to its descriptor.
// So nothing renamed, swapped or mounted meanwhile can lead a call outside the tree, and each
// call costs the same at any depth. When descriptors run short, the farthest ancestors are
// closed and later reopened through ".." from the folder above them, and used only when they
// are the very folder that was closed.
struct SystemFolderStack::State {
  std::vector<HeldFolder> held;  // from the start up to the top
  std::string path;              // the path text of the top; each held folder's is a prefix of it
  std::size_t closedBelow = 0;   // held folders below this index are closed to spare descriptors
  // The marks of the folders closed to spare descriptors, one for each index below closedBelow:
  // a folder is used again only when it is the very one that was closed.
  std::vector<FolderMark> closedMarks;
  std::string name;  // the name a call is about, with the NUL the system reads up to
  ChildFolderOpener opener;
  std::vector<char> listingBuffer = std::vector<char>(listingBufferSize);

  ~State() {
    for (const HeldFolder& folder : held) {
      if (folder.fd >= 0) close(folder.fd);
    }
  }

  void push(std::string_view entry, int fd, int failure) {
    appendName(path, entry);
    held.push_back({path.size(), fd, failure});
  }

  // The descriptor of the top, to name entry within; -1 with errno set when the call is refused
  // or the top cannot be reached.
  int folderFor(std::string_view entry) {
    if (held.empty()) {
      errno = EBADF;
      return -1;
    }
    if (!isOneName(entry)) {
      errno = EINVAL;
      return -1;
    }
    if (entry.data() != name.data()) name.assign(entry);  // the folder just left is named from it
    if (held.back().failure != 0) errno = held.back().failure;
    return held.back().fd;
  }

  // Removes the entry name of the folder on top when it still leads somewhere: the status query
  // follows links, the removal never does. Linux says EISDIR when unlink meets a folder, and only
  // then is the entry removed as one; onlyAFolder never unlinks it as a file.
  MaybeFailure removeReachable(std::string_view entry, bool onlyAFolder) {
    const int folder = folderFor(entry);
    struct stat status;
    if (folder < 0 || fstatat(folder, name.c_str(), &status, 0) != 0) return Failure{errno};
    if (!onlyAFolder) {
      if (unlinkat(folder, name.c_str(), 0) == 0) return {};
      if (errno != EISDIR) return Failure{errno};
    }
    if (unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0) return {};
    return Failure{errno};
  }

  // Lets go of the folder on top.
  void pop() {
    if (held.size() > 1) regainBelowTop();
    if (held.back().fd >= 0) close(held.back().fd);
    held.pop_back();
    path.resize(held.empty() ? 0 : held.back().pathLength);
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

  // Before the top is let go: the folder below it, if closed, is reopened through ".." from it,
  // and kept only when it is the folder recorded on the way up.
  void regainBelowTop() {
    const std::size_t below = held.size() - 2;
    if (below >= closedBelow) return;
    HeldFolder& parent = held[below];
    const int top = held.back().fd;
    const int fd = parent.failure == 0 && top >= 0 ? openSparing([top] { return openat(top, "..", parentFlags); }) : -1;
    closedBelow = below;
    const FolderMark closed = std::move(closedMarks.back());
    closedMarks.pop_back();
    if (fd >= 0 && markOf(fd) == closed) {
      parent.fd = fd;
      return;
    }
    if (fd >= 0) close(fd);
    parent.failure = ESTALE;  // moved away meanwhile: what is left to do there is out of reach
  }
};

// The Linux program has no facts to heed: it never runs under Wine.
SystemFolderStack::SystemFolderStack(StartFolder start, const ProcessFacts&) : state_(std::make_unique<State>()) {
  if (!start.isWhereTheProcessStands()) return;
  const std::optional<StartFolder::Handle> fd = start.take();
  if (!fd) return;
  // Without its path the start could never be told from the working directory, and so kept.
  if (start.path().empty()) {
    close(static_cast<int>(*fd));
    return;
  }
  state_->path = start.path();
  state_->held.push_back({state_->path.size(), static_cast<int>(*fd)});
}

SystemFolderStack::~SystemFolderStack() = default;

std::size_t SystemFolderStack::depth() const { return state_->held.size(); }

Listing SystemFolderStack::list() {
  State& s = *state_;
  if (s.held.empty()) return Listing(SystemError{"open", {}, EBADF});
  const HeldFolder& top = s.held.back();
  if (top.failure != 0) return Listing(SystemError{"open", s.path, top.failure});
  return readFolder(top.fd, s.path, s.listingBuffer);
}

Entered SystemFolderStack::enter(std::string_view entry) {
  State& s = *state_;
  if (s.held.empty() || !isOneName(entry)) return Entered::notAFolder;  // refused: nothing is held
  const int folder = s.folderFor(entry);
  const int fd = folder >= 0 ? s.openSparing([&] { return s.opener.open(folder, s.name.c_str()); }) : -1;
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR || errno == EXDEV)) return Entered::notAFolder;
  s.push(entry, fd, fd < 0 ? errno : 0);  // one that cannot be opened is swept as empty
  return Entered::folder;
}

// There is no read-only step here: unlink ignores a file's own mode.
MaybeFailure SystemFolderStack::removeIfReachable(std::string_view entry) { return state_->removeReachable(entry, false); }

void SystemFolderStack::leave() {
  if (!state_->held.empty()) state_->pop();
}

MaybeFailure SystemFolderStack::leaveAndRemove() {
  State& s = *state_;
  if (s.held.size() < 2) {
    leave();
    return Failure{EBADF};  // the start has no held folder to be removed from
  }
  const std::size_t below = s.held[s.held.size() - 2].pathLength;
  // Its name is the end of the path text, the one place it is kept, copied before the text goes.
  s.name.assign(s.path, below + (s.path[below - 1] == '/' ? 0 : 1));
  s.pop();
  return s.removeReachable(s.name, true);
}

bool SystemFolderStack::isWorkingDirectory() {
  return !state_->held.empty() && workingDirectory() == state_->path;
}

}  // namespace platform
