#include <windows.h>

#include <algorithm>
#include <optional>

#include "folders/home_folders.h"
#include "folders/lexical_path.h"
#include "folders/password_file.h"
#include "platform/absolute_folder-win32.h"
#include "platform/folder_identity.h"
#include "platform/folder_path.h"
#include "platform/host_process-win32.h"
#include "platform/linux_host-win32.h"
#include "platform/linux_system_folders-win32.h"
#include "platform/personal_folders-win32.h"
#include "platform/process.h"
#include "platform/protected_folders.h"
#include "platform/registry-win32.h"
#include "platform/wide_path-win32.h"

// Every folder is taken from each place the system records it, without the shell: a failed
// look-up of one source (a profile folder gone, a variable unset) never removes what another
// source gives, and each one more can only refuse more.
namespace platform {
namespace {

constexpr const wchar_t* kProfileList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr const wchar_t* kCurrentVersion = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// A folder the system names through a call that fills a buffer and returns the length.
std::optional<std::string> systemFolder(UINT(WINAPI* query)(LPWSTR, UINT)) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = query(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return narrowText(buffer.data(), length);
    buffer.resize(length);  // too small: length is the size needed, terminator included
  }
}

std::optional<std::string> environmentFolder(const char* name) { return absoluteFolder(environmentVariable(name)); }

void add(std::vector<ProtectedFolder>& folders, FolderRole role, const std::optional<std::string>& path) {
  if (path) folders.push_back({role, *path});
}

bool isNetworkPath(const std::string& path) {
  const bool local = path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\");
  return path.starts_with("\\\\?\\UNC\\") || (path.starts_with("\\\\") && !local);
}

// The root of the drive, mounted volume or share that path lies on.
void addRootOf(std::vector<ProtectedFolder>& folders, const std::string& path) {
  const std::wstring wide = widePath(path);
  std::wstring root(wide.size() + MAX_PATH, L'\0');
  if (!GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) return;
  folders.push_back({isNetworkPath(path) ? FolderRole::shareRoot : FolderRole::driveRoot, narrowText(root.c_str())});
}

// "C:\Users\Name" gives "C:\Users" and "C:\"; above a share's name only names that lead nowhere.
void addNamedAncestors(std::vector<ProtectedFolder>& folders, std::string path) {
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  for (std::size_t cut; (cut = path.rfind('\\')) != std::string::npos && cut > 1;) {
    path.erase(cut);
    if (path.back() == ':') {
      folders.push_back({FolderRole::aboveHome, path + '\\'});
      return;
    }
    folders.push_back({FolderRole::aboveHome, path});
  }
}

// A home folder, and what lies above it both by its name and as it is on disk (when that is
// another text than the name's own long form: each folder named is one more query).
void addHome(std::vector<ProtectedFolder>& folders, const std::string& home) {
  folders.push_back({FolderRole::home, home});
  addNamedAncestors(folders, home);
  const std::optional<std::string> resolved = resolvedPath(home);
  if (resolved && *resolved != "\\\\?\\" + home) addNamedAncestors(folders, *resolved);
}

// Under Wine the user's Linux home is their home too: a Linux console opens there, and the
// profile's Desktop and Documents lead into it. Wine names it for every program it starts, in
// the NT form "\??\Z:\home\NAME".
std::optional<std::string> wineLinuxHome() {
  if (!runningUnderWine()) return std::nullopt;
  const std::optional<std::string> home = environmentVariable("WINEHOMEDIR");
  constexpr std::string_view kNtPrefix = "\\??\\";
  if (!home || !home->starts_with(kNtPrefix) || home->size() == kNtPrefix.size()) return std::nullopt;
  return home->substr(kNtPrefix.size());
}

// True when the folder identified as start is home or lies below it. Only final paths tell;
// every folder that Wine reaches has one.
bool liesIn(const FolderIdentity& start, const std::optional<FolderIdentity>& home) {
  constexpr std::string_view kByPath = "path:";
  if (!home || !home->key.starts_with(kByPath) || !start.key.starts_with(kByPath)) return false;
  std::string_view homeKey = home->key;
  if (homeKey.ends_with('\\')) homeKey.remove_suffix(1);  // a drive's root: a drive mapped to the home
  const std::string_view below = std::string_view(start.key).substr(0, homeKey.size());
  return below == homeKey && (start.key.size() == homeKey.size() || start.key[homeKey.size()] == '\\');
}

// A Linux home's folders that are never a game's, by their Linux paths and the home's own
// user-dirs.dirs.
void addFoldersOfLinuxHome(std::vector<ProtectedFolder>& folders, const std::string& linuxHome, FolderRole role) {
  const std::string userDirs = linuxHostFileText(folders::joinedPath(linuxHome, ".config/user-dirs.dirs")).value_or("");
  for (const ProtectedFolder& folder : folders::foldersOfHome(linuxHome, userDirs, role)) {
    folders.push_back({folder.role, linuxHostPath(folder.path)});
  }
}

// Under Wine the Linux host's users are this machine's users too: a Linux console opens in a
// home, and HOME may name another one than the password file gives. As the Linux program does,
// /home and /root are refused, and every home the host's password file lists; the caller's (by
// the process's own user id, and HOME) with every folder above it; and the folders that are
// never a game's (Documents, ~/.config, ~/.steam, a Downloads the user put on another disk) of
// the caller's home, and of another home the start lies in.
void addLinuxHostHomes(std::vector<ProtectedFolder>& folders) {
  folders.push_back({FolderRole::userProfiles, linuxHostPath("/home")});
  folders.push_back({FolderRole::otherHome, linuxHostPath("/root")});
  // The home Wine names (from HOME) is the caller's too, the only one in a container started
  // with a bare user id, and so are the folders in it.
  if (const std::optional<std::string> home = wineLinuxHome()) {
    if (const std::optional<std::string> linuxHome = linuxPathOf(*home)) {
      addFoldersOfLinuxHome(folders, *linuxHome, FolderRole::home);
    }
  }
  const std::optional<std::string> passwords = linuxHostFileText("/etc/passwd");
  if (!passwords) return;
  const std::optional<FolderIdentity> start = identifyFolder(".");
  const std::optional<std::uint32_t> caller = hostUserId();
  for (const folders::PasswordHome& entry : folders::homesInPasswordFile(*passwords)) {
    const std::string home = linuxHostPath(entry.home);
    if (caller && entry.uid == caller) {
      addHome(folders, home);
      addFoldersOfLinuxHome(folders, entry.home, FolderRole::home);
      continue;
    }
    std::optional<FolderIdentity> identity = identifyFolder(home);
    if (start && liesIn(*start, identity)) {
      addFoldersOfLinuxHome(folders, entry.home, FolderRole::otherHome);
    } else {
      folders.push_back({FolderRole::otherHome, home, std::move(identity)});  // asked once
    }
  }
}

void addSystemFolders(std::vector<ProtectedFolder>& folders) {
  add(folders, FolderRole::windows, systemFolder(GetWindowsDirectoryW));
  add(folders, FolderRole::system, systemFolder(GetSystemDirectoryW));
  add(folders, FolderRole::system, systemFolder(GetSystemWow64DirectoryW));
  const RegistryKey recorded(RegistryRoot::machine, kCurrentVersion);
  for (const wchar_t* value : {L"ProgramFilesDir", L"ProgramFilesDir (x86)", L"ProgramW6432Dir"}) {
    add(folders, FolderRole::programFiles, absoluteFolder(recorded.text(value)));
  }
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    add(folders, FolderRole::programFiles, environmentFolder(name));
  }
}

// Each profile once, whatever number of sources name it by the same text.
void addOnce(std::vector<std::string>& profiles, const std::optional<std::string>& profile) {
  if (profile && std::find(profiles.begin(), profiles.end(), *profile) == profiles.end()) profiles.push_back(*profile);
}

struct Profiles {
  std::vector<std::string> own;     // the caller's profile, from each source
  std::vector<std::string> shared;  // the public profile
};

// The profiles folder and every profile the system lists; each profile is a home, the
// caller's own and those of the others.
Profiles addProfiles(std::vector<ProtectedFolder>& folders) {
  const RegistryKey list(RegistryRoot::machine, kProfileList);
  add(folders, FolderRole::userProfiles, absoluteFolder(list.text(L"ProfilesDirectory")));
  add(folders, FolderRole::applicationData, absoluteFolder(list.text(L"ProgramData")));
  add(folders, FolderRole::applicationData, environmentFolder("ProgramData"));
  add(folders, FolderRole::otherHome, absoluteFolder(list.text(L"Default")));
  Profiles profiles;
  addOnce(profiles.shared, absoluteFolder(list.text(L"Public")));
  addOnce(profiles.shared, environmentFolder("PUBLIC"));
  for (const std::string& shared : profiles.shared) folders.push_back({FolderRole::otherHome, shared});
  const std::optional<std::wstring> sid = processUserSid();
  for (const std::wstring& key : list.subkeys()) {
    const std::optional<std::string> profile = absoluteFolder(list.text(L"ProfileImagePath", key));
    if (!profile) continue;
    if (sid && _wcsicmp(key.c_str(), sid->c_str()) == 0) {
      addOnce(profiles.own, profile);
    } else {
      folders.push_back({FolderRole::otherHome, *profile});
    }
  }
  addOnce(profiles.own, environmentFolder("USERPROFILE"));
  for (const std::string& own : profiles.own) addHome(folders, own);
  return profiles;
}

}  // namespace

std::vector<ProtectedFolder> protectedFolders(const std::string& workingDirectory) {
  std::vector<ProtectedFolder> folders;
  addRootOf(folders, workingDirectory);
  if (const std::optional<std::string> resolved = resolvedPath(workingDirectory)) addRootOf(folders, *resolved);
  addSystemFolders(folders);
  const Profiles profiles = addProfiles(folders);
  addPersonalFolders(folders, profiles.own, profiles.shared);
  if (const std::optional<std::string> linuxHome = wineLinuxHome()) addHome(folders, *linuxHome);
  if (runningUnderWine()) addLinuxHostHomes(folders);
  addLinuxSystemFolders(folders, workingDirectory);
  return folders;
}

}  // namespace platform
