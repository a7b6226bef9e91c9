#include "platform/sources/wine_linux_host-win32.h"

#include <algorithm>

#include "linux_texts/process_status.h"
#include "platform/nt/final_path-win32.h"
#include "platform/nt/nt_handle-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/sources/folder_entries-win32.h"
#include "platform/sources/installed_programs-win32.h"
#include "platform/start/folder_path.h"
#include "platform/wine/host_process-win32.h"
#include "platform/wine/linux_host-win32.h"
#include "start_check/spellings.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace platform {
namespace {

using start_check::Answer;

// What the host knows the folder at a Linux path by, as a chain's folder is known; none when
// Wine cannot open it.
std::optional<start_check::FolderIdentity> chainIdentityAt(const std::string& linuxPath,
                                                           std::vector<std::optional<std::uint64_t>>& inodes) {
  const HANDLE opened = openToQuery(wideText(linuxHostPath(linuxPath)));
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle folder(opened);
  inodes.push_back(hostInodeOf(folder.get()));
  return hostIdentityOf(folder.get());
}

// True when the Linux path leads to the folder held.
bool leadsTo(const std::string& linuxPath, HANDLE held) {
  const HANDLE opened = openToQuery(wideText(linuxHostPath(linuxPath)));
  if (opened == INVALID_HANDLE_VALUE) return false;
  const Handle folder(opened);
  return isSameHostFolder(folder.get(), held);
}

// The Linux path Wine gives for a Windows path, in plain form: through the prefix's link for
// its drive ("/prefix/dosdevices/s:/common") unless the drive is the host's root.
std::optional<std::string> wineLinuxPathOf(const std::string& windowsPath) {
  std::optional<std::string> unixPath = linuxPathOf(windowsPath);
  if (!unixPath || !unixPath->starts_with('/')) return std::nullopt;
  return text::lexicallyNormal(*unixPath);
}

// True when path is folder or lies below it, by their texts.
bool isAtOrBelow(std::string_view path, std::string_view folder) {
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The Linux path a drive's link leads to, in plain form, when it leads to the drive's root: Wine's
// mount manager tells the link's target as it read it when it started, which a link made
// since may have changed. None when that cannot be told.
std::optional<std::string> driveRoot(char letter, const std::string& driveLink) {
  const std::optional<std::string> target = driveLinkTarget(static_cast<wchar_t>(letter));
  const std::optional<std::string> links = text::parentByText(driveLink);
  if (!target || target->empty() || !links) return std::nullopt;
  const std::string root = text::lexicallyNormal(target->starts_with('/') ? *target : text::joinedPath(*links, *target));
  const HANDLE opened = openToQuery(wideText(std::string{letter, ':', '\\'}));
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle drive(opened);
  return leadsTo(root, drive.get()) ? std::optional(root) : std::nullopt;
}

// The host's own Linux path of a Windows path on a drive: the prefix's link for the drive
// ("dosdevices/s:") hides the names of the folders the host holds there ("steamapps"), which
// the target of that link gives. None when the drive's target cannot be told: Wine's own name
// would hide them.
std::optional<std::string> hostPathOf(const std::string& windowsPath) {
  std::optional<std::string> unixPath = wineLinuxPathOf(windowsPath);
  const std::string_view drivePath = std::string_view(windowsPath).substr(windowsPath.starts_with("\\\\?\\") ? 4 : 0);
  if (!unixPath || drivePath.size() < 2 || drivePath[1] != ':') return unixPath;
  const std::optional<std::string> driveLink = wineLinuxPathOf(std::string(drivePath.substr(0, 2)) + "\\");
  if (!driveLink || *driveLink == "/" || !isAtOrBelow(*unixPath, *driveLink)) return unixPath;
  const std::optional<std::string> root = driveRoot(drivePath[0], *driveLink);
  if (!root) return std::nullopt;
  return text::lexicallyNormal(*root + "/" + unixPath->substr(driveLink->size()));
}

// The host's Linux path of a folder Wine has resolved to a Windows path: Wine names the folder
// it opened by the drive that reaches it, and that name by the Linux path.
std::optional<std::string> hostPathOfResolved(const std::optional<std::string>& resolved) {
  return resolved ? hostPathOf(*resolved) : std::nullopt;
}

// The host's Linux path of a folder Wine reaches at a Windows path, its links resolved.
std::optional<std::string> hostResolved(const std::string& windowsPath) { return hostPathOfResolved(resolvedPath(windowsPath)); }

// A name Wine reaches below "\\?\unix" by the very text the host names it by: printable ASCII
// with none of the characters Wine reads otherwise (a separator, a wildcard, one Windows names
// forbid), and no dot or space at its end.
bool isPlainHostName(std::string_view name) {
  constexpr std::string_view kReadOtherwise = "\\/:*?\"<>|";
  if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return c >= 0x20 && c < 0x7f && kReadOtherwise.find(c) == std::string_view::npos;
  });
}

// What Wine's status of the entry at a Linux path tells, links not followed for the reparse
// point: no round trip to its server.
DWORD hostAttributesAt(const std::string& linuxPath) { return GetFileAttributesW(wideText(linuxHostPath(linuxPath)).c_str()); }

// The path Wine resolves a plain path to when no folder on it is a link, asked of each by its
// status: itself, named through the drive that reaches it as Wine names the folders it opens.
// None when that does not hold or cannot be told.
std::optional<std::string> resolvedWithoutLinks(const std::string& path) {
  if (text::lexicallyNormal(path) != path) return std::nullopt;
  for (std::optional<std::string> folder = path; folder && *folder != "/"; folder = text::parentByText(*folder)) {
    if (!isPlainHostName(std::string_view(*folder).substr(folder->rfind('/') + 1))) return std::nullopt;
    const DWORD attributes = hostAttributesAt(*folder);
    const bool plainFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                             !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!plainFolder) return std::nullopt;
  }
  const std::optional<std::wstring> named = hostNtName(path);  // "\??\Z:\..."
  if (!named || !named->starts_with(L"\\??\\")) return std::nullopt;
  return hostPathOf("\\\\?\\" + narrowText(named->data() + 4, named->size() - 4));
}

}  // namespace

WineLinuxHost::WineLinuxHost(const StartFolder& start, const std::optional<std::string>& resolvedStart, bool byStatus,
                             const ProcessFacts& facts)
    : start_(start), facts_(facts), resolvedStart_(resolvedStart) {
  if (byStatus && start.handle()) statuses_.emplace(hostIdentityOf);
}

// The folder at path and each one above it by its text, with what the host knows each by.
std::vector<start_check::ChainFolder> WineLinuxHost::foldersUpFrom(const std::string& path) {
  std::vector<start_check::ChainFolder> folders;
  for (std::optional<std::string> folder = path; folder; folder = text::parentByText(*folder)) {
    folders.push_back({*folder, identityAt(*folder)});
  }
  return folders;
}

HANDLE WineLinuxHost::held() const { return start_.handle() ? reinterpret_cast<HANDLE>(*start_.handle()) : nullptr; }

// A named folder is only ever compared with the chain's folders: by status first where that is
// asked (see ChainStatuses). By identity alone, the one thing that tells a folder's device costs
// Wine a question to its mount manager, dearer than a sweep of a small folder; so a folder whose
// inode is none of the chain's (it cannot be one of them) is known by that inode alone, which no
// chain folder's identity equals; the others in full, and every one when the inode of a chain's
// folder is not known.
std::optional<start_check::FolderIdentity> WineLinuxHost::identityAt(const std::string& linuxPath) {
  if (!chain().value()) return std::nullopt;  // nothing to compare with
  const std::wstring at = wideText(linuxHostPath(linuxPath));
  if (statuses_) return statuses_->identify(at, linuxPath);
  const HANDLE opened = openToQuery(at);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle folder(opened);
  const std::optional<std::uint64_t> inode = hostInodeOf(folder.get());
  const bool chainKnown = std::find(chainInodes_.begin(), chainInodes_.end(), std::nullopt) == chainInodes_.end();
  if (inode && chainKnown && std::find(chainInodes_.begin(), chainInodes_.end(), inode) == chainInodes_.end()) {
    return start_check::FolderIdentity{"off the chain, inode " + std::to_string(*inode)};
  }
  return hostIdentityOf(folder.get());
}

// Wine's name for the start must lead to the very folder held, or the host's view is of another one.
const Answer<start_check::FolderChain>& WineLinuxHost::chain() {
  if (chain_) return *chain_;
  const HANDLE held = this->held();
  const std::optional<std::string> path = hostPathOfResolved(resolvedStart_);
  std::optional<start_check::FolderIdentity> identity;
  if (held && path && leadsTo(*path, held)) identity = statuses_ ? statuses_->addHeld(held) : hostIdentityOf(held);
  if (!identity) return chain_.emplace(Answer<start_check::FolderChain>::unknown("Wine does not name its Linux path"));
  start_check::FolderChain chain;
  chain.folders.push_back({*path, identity});
  chainInodes_.push_back(hostInodeOf(held));
  for (std::optional<std::string> folder = text::parentByText(*path); folder; folder = text::parentByText(*folder)) {
    chain.folders.push_back(
        {*folder, statuses_ ? statuses_->add(wideText(linuxHostPath(*folder))) : chainIdentityAt(*folder, chainInodes_)});
  }
  chain.names = text::namesSeparatedBy(*path, "/");
  // Wine's own name for it, through the drive's link, adds what that name tells.
  if (const std::optional<std::string> wines = wineLinuxPathOf(*resolvedStart_); wines && *wines != *path && leadsTo(*wines, held)) {
    chain.alsoKnownAs.push_back(*wines);
  }
  if (const std::optional<std::string>& named = shellsName(); named && *named != *path) chain.alsoKnownAs.push_back(*named);
  return chain_.emplace(Answer<start_check::FolderChain>::of(std::move(chain)));
}

// Wine keeps PWD from the program's own environment: the host's is the shell's.
const std::optional<std::string>& WineLinuxHost::shellsName() {
  if (shellsName_) return *shellsName_;
  const HANDLE held = this->held();
  const std::optional<std::string> named = environment("PWD");
  if (!held || !named || !named->starts_with('/')) return shellsName_.emplace();
  std::string plain = text::lexicallyNormal(*named);
  if (!leadsTo(plain, held)) return shellsName_.emplace();
  return shellsName_.emplace(std::move(plain));
}

Answer<start_check::FolderChain> WineLinuxHost::startChain() { return chain(); }

std::vector<start_check::ChainFolder> WineLinuxHost::foldersAbove(const std::string& path) {
  const std::optional<std::string> resolved = hostResolved(linuxHostPath(path));
  if (!resolved) return {};
  std::vector<start_check::ChainFolder> folders = foldersUpFrom(*resolved);
  folders.erase(folders.begin());
  return folders;
}

// The host's mounts that are seen, read once, with the ones the chain's folders lie on; none
// when the table cannot be read.
const std::optional<std::vector<linux_texts::Mount>>& WineLinuxHost::mounts() {
  if (!mounts_) {
    std::optional<std::vector<linux_texts::Mount>> all = hostMounts(facts_);
    mounts_.emplace(all ? std::optional(linux_texts::seenMounts(*all)) : std::nullopt);
    if (*mounts_ && chain().value()) {
      for (const start_check::ChainFolder& folder : chain().value()->folders) {
        if (const linux_texts::Mount* mount = linux_texts::mountHolding(**mounts_, folder.path)) chainMounts_.push_back(mount->id);
      }
    }
  }
  return *mounts_;
}

// By the mount its text lies on: Wine follows every link itself, so a link into a share that
// does not answer cannot be told here (the Linux program tells it).
bool WineLinuxHost::isNear(const std::string& path) {
  if (!mounts()) return true;
  const linux_texts::Mount* mount = linux_texts::mountHolding(*mounts(), text::lexicallyNormal(path));
  if (!mount || !linux_texts::mayNotAnswer(*mount)) return true;
  return std::any_of(chainMounts_.begin(), chainMounts_.end(), [&](std::uint64_t id) {
    const linux_texts::Mount* onChain = linux_texts::mountWithId(*mounts(), id);
    return id == mount->id || (onChain && onChain->device == mount->device);
  });
}

std::optional<start_check::FolderIdentity> WineLinuxHost::identify(const std::string& path) {
  if (!path.starts_with('/') || !isNear(path)) return std::nullopt;
  return identityAt(path);
}

std::optional<std::string> WineLinuxHost::resolvedNear(const std::string& path) {
  if (!path.starts_with('/') || !isNear(path)) return std::nullopt;
  if (std::optional<std::string> resolved = resolvedWithoutLinks(path)) return resolved;
  return hostResolved(linuxHostPath(path));
}

// Wine gives a Unix link to a folder as a reparse point. The entries of a few names are asked
// each by their status, which costs Wine no round trip; a folder of many names is listed.
std::vector<std::string> WineLinuxHost::linksAmong(const std::string& folder, std::span<const std::string_view> names) {
  constexpr std::size_t kNamesAskedEach = 32;
  std::vector<std::string> links;
  if (!isNear(folder)) return links;
  if (names.size() <= kNamesAskedEach && std::all_of(names.begin(), names.end(), isPlainHostName)) {
    for (const std::string_view name : names) {
      const DWORD attributes = hostAttributesAt(text::joinedPath(folder, name));
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) links.emplace_back(name);
    }
    return links;
  }
  WIN32_FIND_DATAW found;
  const HANDLE listing = FindFirstFileW(wideText(linuxHostPath(text::joinedPath(folder, "*"))).c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return links;
  do {
    std::string name = narrowText(found.cFileName);
    const bool named = std::find(names.begin(), names.end(), name) != names.end();
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && named) links.push_back(std::move(name));
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return links;
}

// Wine takes a "\\?\unix" name's letter case as it is: each spelling is asked for.
Answer<bool> WineLinuxHost::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool anyCase) {
  for (const start_check::Entry& entry : entries) {
    bool held = false;
    for (const std::string& path : start_check::pathsOfEntry(folder, entry, anyCase)) {
      const start_check::Entry whole[] = {{"", entry.kind}};
      const Answer<bool> there = holdsEntries(linuxHostPath(path), whole);
      if (!there.known()) return there;
      if ((held = there.value() == true)) break;
    }
    if (!held) return Answer<bool>::of(false);
  }
  return Answer<bool>::of(true);
}

// Wine names the root of each mounted file system as the root of a drive, which the Windows
// rules refuse as such.
Answer<linux_texts::StartMount> WineLinuxHost::startMount() { return Answer<linux_texts::StartMount>::of(linux_texts::StartMount::none); }

Answer<std::string> WineLinuxHost::fileText(const std::string& path) { return linuxHostFile(path); }

// Read once: each reading of the host's file costs Wine an open.
std::optional<std::string> WineLinuxHost::environment(const char* name) {
  if (!environment_) environment_.emplace(hostEnvironment(facts_));
  if (!*environment_) return std::nullopt;
  return linux_texts::variableInProcessEnvironment(**environment_, name);
}

Answer<std::uint32_t> WineLinuxHost::userId() {
  const std::optional<std::uint32_t> id = hostUserId();
  return id ? Answer<std::uint32_t>::of(*id) : Answer<std::uint32_t>::unknown("Wine does not tell the host's user id");
}

std::vector<std::string> WineLinuxHost::installedPrograms() {
  std::vector<std::string> folders;
  if (!resolvedStart_) return folders;
  for (const std::string& folder : installedProgramFolders(*resolvedStart_)) {
    if (std::optional<std::string> host = hostPathOf(folder)) folders.push_back(std::move(*host));
  }
  return folders;
}

std::optional<std::string> WineLinuxHost::pathBehindBind() {
  if (!chain().value() || !mounts()) return std::nullopt;
  const start_check::ChainFolder& start = chain().value()->folders[0];
  std::optional<std::string> behind = linux_texts::pathBehindBind(*mounts(), start.path);
  // It must be the start's folder: Wine names the two differently, the file system alike.
  if (!behind || !start.identity || identityAt(*behind) != start.identity) return std::nullopt;
  return behind;
}

}  // namespace platform
