#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "folders/home_folders.h"
#include "folders/lexical_path.h"
#include "folders/mount_root.h"
#include "folders/password_file.h"
#include "folders/system_folders.h"
#include "folders/text_lines.h"
#include "platform/folder_identity.h"
#include "platform/process.h"
#include "platform/protected_folders.h"

namespace platform {
namespace {

// The whole of a small regular file; none when it cannot be read. Never waits: a FIFO put in
// its place is passed over.
std::optional<std::string> fileText(const std::string& path) {
  constexpr std::size_t kLimit = 64 << 20;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return std::nullopt;
  struct stat status;
  std::optional<std::string> text;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char buffer[16384];
    for (ssize_t got; text && (got = read(file, buffer, sizeof buffer)) != 0;) {
      if (got < 0 || text->size() + static_cast<std::size_t>(got) > kLimit) text.reset();
      else text->append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(file);
  return text;
}

struct Homes {
  std::vector<std::string> own;     // the caller's, from every source
  std::vector<std::string> others;  // every other user's the system lists
};

void addOnce(std::vector<std::string>& homes, std::string home) {
  if (std::find(homes.begin(), homes.end(), home) == homes.end()) homes.push_back(std::move(home));
}

// Started with sudo, the player is the user who typed it: their folders are looked for
// wherever the user-dirs settings put them, as when they run it themselves.
std::optional<std::uint32_t> userWhoRanSudo() {
  if (getuid() != 0) return std::nullopt;
  const std::optional<std::string> variable = environmentVariable("SUDO_UID");
  return variable ? folders::numberIn<std::uint32_t>(*variable) : std::nullopt;
}

// The homes of every user the password database lists (other sources than the file included),
// the caller's and the sudo player's asked for by id, the password file read as text besides,
// and $HOME for the caller: a failed or odd source only adds nothing. Without an entry for the
// caller (a container started with a bare user id) $HOME is the caller's only home.
Homes listedHomes() {
  const uid_t caller = getuid();
  const std::optional<std::uint32_t> player = userWhoRanSudo();
  Homes homes;
  auto add = [&](std::uint32_t uid, std::string home) {
    addOnce(uid == caller || uid == player ? homes.own : homes.others, std::move(home));
  };
  auto addEntry = [&](const passwd* entry) {
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') add(entry->pw_uid, entry->pw_dir);
  };
  setpwent();
  while (const passwd* entry = getpwent()) addEntry(entry);
  endpwent();
  // A directory service may list nobody and answer only when asked for one user by id.
  addEntry(getpwuid(caller));
  if (player) addEntry(getpwuid(*player));
  if (const std::optional<std::string> text = fileText("/etc/passwd")) {
    for (folders::PasswordHome& entry : folders::homesInPasswordFile(*text)) {
      if (entry.uid) add(*entry.uid, std::move(entry.home));
      else addOnce(homes.others, std::move(entry.home));
    }
  }
  const std::optional<std::string> variable = environmentVariable("HOME");
  if (variable && variable->starts_with('/')) addOnce(homes.own, *variable);
  std::erase_if(homes.others, [&](const std::string& home) {
    return std::find(homes.own.begin(), homes.own.end(), home) != homes.own.end();
  });
  return homes;
}

// "/a/b/c" gives "/a/b", "/a" and "/": the folders above it by name ("/a/./b//c/" and
// "/a/x/../b/c" too).
void addNamedAncestors(std::vector<ProtectedFolder>& folders, std::string path) {
  path = folders::lexicallyNormal(path);
  for (std::size_t cut; path.size() > 1 && (cut = path.rfind('/')) != std::string::npos;) {
    path.erase(cut == 0 ? 1 : cut);
    folders.push_back({FolderRole::aboveHome, path});
  }
}

// The text of the folder path lies in; "/" for "/".
std::string namedParent(const std::string& path) { return path.substr(0, std::max<std::size_t>(path.rfind('/'), 1)); }

// The folder another user's home lies in holds the homes of several users, as "/home" does
// ("/srv/home", "/data/homes"). The system's users have homes among the system's folders
// ("/var/lib/colord", "/usr/games"), which are refused as what they are. By its name only:
// looking below a home mounted on demand would mount it.
void addFolderOfHomes(std::vector<ProtectedFolder>& folders, const std::string& home) {
  const std::string parent = namedParent(folders::lexicallyNormal(home));
  const auto isOrLiesIn = [&](std::string_view system) { return parent == system || namedParent(parent) == system; };
  if (std::none_of(std::begin(folders::kSystemFolderParents), std::end(folders::kSystemFolderParents), isOrLiesIn)) {
    folders.push_back({FolderRole::userProfiles, parent});
  }
}

struct FolderOnDisk {
  std::string path;
  FolderIdentity identity;
};

// The folders above path as they are on disk, nearest first and at most limit of them: ".."
// after ".." up to the root.
std::vector<FolderOnDisk> actualAncestors(std::string path, std::size_t limit) {
  std::vector<FolderOnDisk> above;
  std::optional<FolderIdentity> below = identifyFolder(path);
  while (below && above.size() < limit) {
    path += "/..";
    std::optional<FolderIdentity> folder = identifyFolder(path);
    if (!folder || *folder == *below) break;
    above.push_back({path, *folder});
    below = std::move(folder);
  }
  return above;
}

// The folders above it as they are on disk, which differ from the named ones when a link leads
// to it ("/home" a link to "/usr/home" puts it below "/usr").
void addActualAncestors(std::vector<ProtectedFolder>& folders, const std::string& path) {
  for (FolderOnDisk& folder : actualAncestors(path, SIZE_MAX)) folders.push_back({FolderRole::aboveHome, std::move(folder.path)});
}

std::string userDirsTextIn(const std::string& configFolder) {
  return fileText(folders::joinedPath(configFolder, "user-dirs.dirs")).value_or("");
}

// Nothing lies in a home that is not there ("/nonexistent" of the system's own users), so its
// folders are not looked for; one that cannot be examined keeps them all, to compare by text.
bool isMissing(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void addFoldersOfHome(std::vector<ProtectedFolder>& folders, const std::string& home, std::string_view userDirsText,
                      FolderRole role) {
  if (isMissing(home)) {
    folders.push_back({role, home});
    return;
  }
  for (ProtectedFolder& folder : folders::foldersOfHome(home, userDirsText, role)) folders.push_back(std::move(folder));
}

// Whether the start may lie in home, as far below it as a user's folder can lie. A home that
// cannot be examined may hold it: its folders are then compared by their texts.
bool startMayLieIn(const std::vector<FolderOnDisk>& aboveStart, const std::string& home) {
  const std::optional<FolderIdentity> identity = identifyFolder(home);
  return !identity || std::any_of(aboveStart.begin(), aboveStart.end(),
                                  [&](const FolderOnDisk& folder) { return folder.identity == *identity; });
}

// The caller's homes with what lies above them and what they hold, and every other listed
// home. Another user's folders count as much as the caller's (started with sudo in
// /home/alice/Documents, the caller is root, the loss alice's), but they are looked for only
// in a home the start lies in: a machine may list thousands of homes, some mounted on demand.
void addHomes(std::vector<ProtectedFolder>& folders) {
  const Homes homes = listedHomes();
  // Where the settings, data and caches of every program go instead of ~/.config, ~/.local/share
  // and ~/.cache (a sandbox such as Flatpak's names folders of its own).
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const std::optional<std::string> folder = environmentVariable(variable);
    if (folder && folder->starts_with('/')) folders.push_back({FolderRole::applicationData, *folder});
  }
  const std::optional<std::string> configHome = environmentVariable("XDG_CONFIG_HOME");
  const bool configHomeNamed = configHome && configHome->starts_with('/');
  if (configHomeNamed) folders.push_back({FolderRole::applicationData, *configHome});
  for (const std::string& home : homes.own) {
    std::string userDirs = userDirsTextIn(folders::joinedPath(home, ".config"));
    if (configHomeNamed) (userDirs += '\n') += userDirsTextIn(*configHome);  // it can only add folders
    addFoldersOfHome(folders, home, userDirs, FolderRole::home);
    addNamedAncestors(folders, home);
    addActualAncestors(folders, home);
  }
  constexpr std::size_t kDeepestUserFolder = 16;  // levels below its home
  const std::vector<FolderOnDisk> aboveStart = actualAncestors(".", homes.others.empty() ? 0 : kDeepestUserFolder);
  for (const std::string& home : homes.others) {
    addFolderOfHomes(folders, home);
    if (startMayLieIn(aboveStart, home)) {
      addFoldersOfHome(folders, home, userDirsTextIn(folders::joinedPath(home, ".config")), FolderRole::otherHome);
    } else {
      folders.push_back({FolderRole::otherHome, home});
    }
  }
}

std::optional<folders::FolderPlace> placeOf(const char* path) {
  struct statx status;
  if (statx(AT_FDCWD, path, 0, STATX_INO | STATX_MNT_ID, &status) != 0 || !(status.stx_mask & STATX_INO)) {
    return std::nullopt;
  }
  folders::FolderPlace place{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, std::nullopt};
  if (status.stx_mask & STATX_MNT_ID) place.mountId = status.stx_mnt_id;  // Linux 5.8
  return place;
}

// Whether a USB drive, a partition or a bound folder is mounted at the starting folder.
folders::StartMount mountAtStart(const std::string& start) {
  const std::optional<folders::FolderPlace> here = placeOf("."), parent = placeOf("..");
  if (!here || !parent) return folders::StartMount::none;
  return folders::mountAtStart(start, *here, *parent, fileText("/proc/self/mountinfo"));
}

// Which of "/", "/usr", "/usr/local" and "/var" the starting folder lies directly in, by what
// ".." leads to and, where that cannot be examined, by the folder its path names above it.
std::optional<std::string_view> systemFolderParentOf(const std::string& start) {
  const std::string parentText = start.find('/') == std::string::npos ? std::string() : namedParent(start);
  const std::optional<FolderIdentity> parents[] = {identifyFolder(".."), identifyFolder(parentText)};
  for (const std::string_view systemFolder : folders::kSystemFolderParents) {
    if (systemFolder == parentText) return systemFolder;
    const std::optional<FolderIdentity> identity = identifyFolder(std::string(systemFolder));
    for (const std::optional<FolderIdentity>& parent : parents) {
      if (identity && parent == identity) return systemFolder;
    }
  }
  return std::nullopt;
}

// A folder directly in one of them is the system's, but for a folder bound directly in "/"
// under a name the system never gives its own: a game folder handed into a container.
bool isSystemFolder(const std::string& start, folders::StartMount mount) {
  const std::optional<std::string_view> parent = systemFolderParentOf(start);
  if (!parent) return false;
  const bool handedIn = *parent == "/" && mount == folders::StartMount::boundFolder &&
                        !folders::isSystemFolderNameInRoot(start.substr(start.rfind('/') + 1));
  return !handedIn;
}

}  // namespace

std::vector<ProtectedFolder> protectedFolders(const std::string& workingDirectory) {
  std::vector<ProtectedFolder> folders{
      {FolderRole::fileSystemRoot, "/"},
      {FolderRole::userProfiles, "/home"},
      {FolderRole::otherHome, "/root"},
  };
  addHomes(folders);
  const folders::StartMount mount = mountAtStart(workingDirectory);
  if (mount == folders::StartMount::fileSystemRoot) folders.push_back({FolderRole::mountRoot, workingDirectory});
  if (isSystemFolder(workingDirectory, mount)) folders.push_back({FolderRole::osFolder, workingDirectory});
  for (const std::string_view folder : folders::kSystemGameFolders) folders.push_back({FolderRole::osFolder, std::string(folder)});
  return folders;
}

}  // namespace platform
