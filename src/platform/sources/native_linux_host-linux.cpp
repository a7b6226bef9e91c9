#include "platform/sources/native_linux_host-linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "linux_texts/host_text_limit.h"
#include "platform/process/process.h"
#include "platform/start/folder_identity-posix.h"
#include "platform/start/working_directory-posix.h"
#include "start_check/spellings.h"
#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace platform {
namespace {

using start_check::Answer;

// What a failed call says when it did not find the thing, rather than failing to look.
bool isPlainlyMissing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string deviceText(dev_t device) { return std::to_string(major(device)) + ":" + std::to_string(minor(device)); }

// A folder's device and inode, with its mount where the kernel names it (statx, Linux 5.8). A
// kernel or sandbox that refuses statx (ENOSYS, or EPERM from an older container's filter)
// still answers stat: the mount is then told from the device and the mount table alone.
std::optional<linux_texts::FolderPlace> placeOf(const char* path, int* error) {
  struct statx status;
  if (statx(AT_FDCWD, path, 0, STATX_INO | STATX_MNT_ID, &status) == 0 && (status.stx_mask & STATX_INO)) {
    linux_texts::FolderPlace place{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, std::nullopt};
    if (status.stx_mask & STATX_MNT_ID) place.mountId = status.stx_mnt_id;
    return place;
  }
  struct stat plain;
  if (stat(path, &plain) != 0) {
    *error = errno;
    return std::nullopt;
  }
  return linux_texts::FolderPlace{plain.st_dev, plain.st_ino, std::nullopt};
}

// The whole of a small regular file. Never waits: a FIFO put in its place is no file.
Answer<std::string> readWhole(const std::string& path) {
  constexpr std::size_t kLimit = linux_texts::kLargestHostFile;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    if (isPlainlyMissing(errno)) return Answer<std::string>::nothing();
    return errno == EACCES ? Answer<std::string>::denied(std::strerror(errno)) : Answer<std::string>::unknown(std::strerror(errno));
  }
  struct stat status;
  Answer<std::string> answer = Answer<std::string>::nothing();
  if (fstat(file, &status) != 0) {
    answer = Answer<std::string>::unknown(std::strerror(errno));
  } else if (!S_ISREG(status.st_mode)) {
    // A folder or a FIFO where the file should be says nothing the check could trust.
    answer = Answer<std::string>::unknown(S_ISDIR(status.st_mode) ? "it is a folder" : "it is no regular file");
  } else {
    std::string text;
    text.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)), kLimit));
    char buffer[16384];
    ssize_t got;
    while ((got = read(file, buffer, sizeof buffer)) > 0 && text.size() + static_cast<std::size_t>(got) <= kLimit) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    if (got < 0) answer = Answer<std::string>::unknown(std::strerror(errno));
    else if (got > 0) answer = Answer<std::string>::unknown("larger than any such file");
    else answer = Answer<std::string>::of(std::move(text));
  }
  close(file);
  return answer;
}

// The names of folder that are name in any letter case, read from the folder itself; a folder
// that cannot be read holds none the caller could reach.
Answer<std::vector<std::string>> namesAnyCaseIn(const std::string& folder, std::string_view name) {
  using Names = Answer<std::vector<std::string>>;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return isPlainlyMissing(errno) || errno == EACCES ? Names::of({}) : Names::unknown(std::strerror(errno));
  std::vector<std::string> found;
  while (const dirent* entry = readdir(listing)) {
    if (text::sameInAnyCase(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  closedir(listing);
  return Names::of(std::move(found));
}

// Whether folder holds the entry at path, each name in one of its spellings or, where scan says
// so, in any letter case as the folders themselves hold it; an entry the caller may not reach
// counts as none, as the sweep could not reach it either.
Answer<bool> holdsEntry(const std::string& folder, const start_check::Entry& entry, bool anyCase, bool scan) {
  const auto spell = [&](const std::string& in, std::string_view name) {
    if (scan && anyCase) return namesAnyCaseIn(in, name);
    return Answer<std::vector<std::string>>::of(start_check::spellingsOf(name, anyCase));
  };
  const Answer<std::vector<std::string>> paths = start_check::pathsOfEntry(folder, entry, spell);
  if (!paths.known()) return Answer<bool>::unknown(paths.failure());
  for (const std::string& path : *paths.value()) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
      if (isPlainlyMissing(errno) || errno == EACCES || errno == ELOOP) continue;
      return Answer<bool>::unknown(std::strerror(errno));
    }
    if (entry.kind == start_check::EntryKind::folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode)) {
      return Answer<bool>::of(true);
    }
  }
  return Answer<bool>::of(false);
}

}  // namespace

const Answer<start_check::FolderChain>& NativeLinuxHost::chain() {
  if (chain_) return *chain_;
  start_check::FolderChain chain;
  const std::string path = workingDirectory();
  if (!path.starts_with('/')) return chain_.emplace(Answer<start_check::FolderChain>::unknown("its path is not known"));
  chain.names = text::namesSeparatedBy(path, "/");
  // Each folder above by "..", as it is on disk, with the path its text gives: one descriptor
  // held at a time, each folder opened from the one below it; where one cannot be opened, by a
  // longer path of ".." from the start.
  std::string above = ".";
  std::optional<std::string> text = text::lexicallyNormal(path);
  int held = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t level = 0; level <= chain.names.size(); ++level, above += "/..") {
    const int base = held >= 0 ? held : AT_FDCWD;
    const char* name = held >= 0 ? "" : above.c_str();
    const int flags = held >= 0 ? AT_EMPTY_PATH : 0;
    struct statx status;
    std::optional<start_check::FolderIdentity> identity;
    if (statx(base, name, flags, STATX_INO | STATX_MNT_ID, &status) == 0) {
      const dev_t device = makedev(status.stx_dev_major, status.stx_dev_minor);
      identity = identityOf(device, status.stx_ino);
      places_.devices.push_back(deviceText(device));
      if (status.stx_mask & STATX_MNT_ID) places_.mountIds.push_back(status.stx_mnt_id);
    } else if (struct stat plain; fstatat(base, name, &plain, flags) == 0) {
      identity = identityOf(plain);
      places_.devices.push_back(deviceText(plain.st_dev));
    }
    chain.folders.push_back({*text, std::move(identity)});
    const std::size_t cut = text->rfind('/');
    text = text->substr(0, cut == 0 ? 1 : cut);
    if (held >= 0) {
      const int up = openat(held, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(held);
      held = up;
    }
  }
  if (held >= 0) close(held);
  if (const std::optional<std::string> named = namedWorkingDirectory(); named && *named != path) chain.alsoKnownAs.push_back(*named);
  return chain_.emplace(Answer<start_check::FolderChain>::of(std::move(chain)));
}

Answer<start_check::FolderChain> NativeLinuxHost::startChain() { return chain(); }

std::vector<start_check::ChainFolder> NativeLinuxHost::foldersAbove(const std::string& path) {
  std::vector<start_check::ChainFolder> above;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return above;
  std::optional<start_check::FolderIdentity> below = identityOf(status);
  for (std::string folder = path + "/.."; stat(folder.c_str(), &status) == 0; folder += "/..") {
    start_check::FolderIdentity identity = identityOf(status);
    if (identity == below) break;  // "/.." is "/"
    above.push_back({folder, identity});
    below = std::move(identity);
  }
  return above;
}

const std::optional<std::string>& NativeLinuxHost::mountTable() {
  if (!mountTable_) mountTable_.emplace(readWhole("/proc/self/mountinfo").value());
  return *mountTable_;
}

const std::optional<std::vector<linux_texts::Mount>>& NativeLinuxHost::mounts() {
  if (!mounts_) {
    const std::optional<std::string>& table = mountTable();
    // Only the mounts seen count, and they are looked for once a name on every path.
    mounts_.emplace(table ? std::optional(linux_texts::seenMounts(linux_texts::mountsInMountInfo(*table))) : std::nullopt);
  }
  return *mounts_;
}

// A drive's own file system always answers; one that may not (a share) is looked into only
// when the start lies on it too.
bool NativeLinuxHost::isNear(const linux_texts::Mount& mount) {
  if (!linux_texts::mayNotAnswer(mount)) return true;
  chain();
  return std::find(places_.devices.begin(), places_.devices.end(), mount.device) != places_.devices.end() ||
         std::find(places_.mountIds.begin(), places_.mountIds.end(), mount.id) != places_.mountIds.end();
}

// The path with its links resolved one name at a time, never looking into a mount that may not
// answer and that no folder of the start's chain lies on: none when it leads there, or to
// nothing. Without a mount table nothing tells where a path leads, and it is resolved as the
// system does.
std::optional<std::string> NativeLinuxHost::resolvedNear(const std::string& path) {
  if (!path.starts_with('/')) return std::nullopt;
  if (!mounts()) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    free(resolved);
    return result;
  }
  std::vector<std::string> left = text::namesSeparatedBy(path, "/");
  std::reverse(left.begin(), left.end());
  std::string current = "/";
  for (int links = 0; !left.empty();) {
    const std::string name = std::move(left.back());
    left.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      current = current.substr(0, std::max<std::size_t>(current.rfind('/'), 1));
      continue;
    }
    const std::string next = text::joinedPath(current, name);
    if (const linux_texts::Mount* mount = linux_texts::seenMountAt(*mounts(), next); mount && !isNear(*mount)) {
      return std::nullopt;
    }
    struct stat status;
    if (lstat(next.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISLNK(status.st_mode)) {
      current = next;
      continue;
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(next.c_str(), target, sizeof target);
    if (length < 0) lookupFailed(next, errno);
    if (length == 0 || static_cast<std::size_t>(length) >= sizeof target) lookupFailed(next, ENAMETOOLONG);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target || ++links > 40) return std::nullopt;
    const std::string_view leads(target, static_cast<std::size_t>(length));
    if (leads.starts_with('/')) current.assign(1, '/');
    std::vector<std::string> more = text::namesSeparatedBy(leads, "/");
    left.insert(left.end(), more.rbegin(), more.rend());
  }
  return current;
}

std::optional<start_check::FolderIdentity> NativeLinuxHost::identify(const std::string& path) {
  const std::optional<std::string> physical = resolvedNear(path);
  struct stat status;
  if (!physical || stat(physical->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return identityOf(status);
}

// One reading of the folder: the type each entry lists with tells a link, without a look-up each.
std::vector<std::string> NativeLinuxHost::linksAmong(const std::string& folder, std::span<const std::string_view> names) {
  std::vector<std::string> links;
  DIR* listing = opendir(folder.c_str());
  // A folder of homes the caller may not list is judged by its homes' texts alone, as a
  // folder the caller may not read is everywhere in the check.
  if (!listing && !isPlainlyMissing(errno) && errno != EACCES) lookupFailed(folder, errno);
  if (!listing) return links;
  while (const dirent* entry = readdir(listing)) {
    struct stat status;
    const bool link = entry->d_type == DT_LNK ||
                      (entry->d_type == DT_UNKNOWN && fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISLNK(status.st_mode));
    if (link && std::find(names.begin(), names.end(), entry->d_name) != names.end()) links.emplace_back(entry->d_name);
  }
  closedir(listing);
  return links;
}

// The start's own names are read in any letter case (a library's root is the start a player
// most often stands in one folder too high); above it, the spellings Steam writes.
Answer<bool> NativeLinuxHost::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool anyCase) {
  const bool isStart = chain().value() && chain().value()->folders[0].path == folder;
  for (const start_check::Entry& entry : entries) {
    Answer<bool> held = holdsEntry(folder, entry, anyCase, isStart);
    if (held.value() != true) return held;
  }
  return Answer<bool>::of(true);
}

Answer<linux_texts::StartMount> NativeLinuxHost::startMount() {
  int error = 0;
  const std::optional<linux_texts::FolderPlace> here = placeOf(".", &error), parent = placeOf("..", &error);
  if (!here || !parent) return Answer<linux_texts::StartMount>::unknown(std::strerror(error));
  return Answer<linux_texts::StartMount>::of(linux_texts::mountAtStart(workingDirectory(), *here, *parent, mountTable()));
}

Answer<std::string> NativeLinuxHost::fileText(const std::string& path) { return readWhole(path); }

std::optional<std::string> NativeLinuxHost::environment(const char* name) { return environmentVariable(name); }

Answer<std::uint32_t> NativeLinuxHost::userId() { return Answer<std::uint32_t>::of(getuid()); }

std::optional<std::string> NativeLinuxHost::pathBehindBind() {
  const start_check::FolderChain* started = chain().value() ? &*chain().value() : nullptr;
  if (!started || !mounts()) return std::nullopt;
  std::optional<std::string> behind = linux_texts::pathBehindBind(*mounts(), started->folders[0].path);
  if (!behind || identify(*behind) != started->folders[0].identity) return std::nullopt;  // it must lead to the start
  return behind;
}

void NativeLinuxHost::lookupFailed(const std::string& what, int error) {
  if (!failedLookup_) failedLookup_ = what + ": " + std::strerror(error);
}

}  // namespace platform
