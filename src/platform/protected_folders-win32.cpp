#include <windows.h>
// The known-folder identifiers are defined here, so only the ones used are linked in.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <optional>

#include "platform/final_path-win32.h"
#include "platform/process.h"
#include "platform/protected_folders.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

struct KnownProtectedFolder {
  const KNOWNFOLDERID* id;
  FolderRole role;
};

const KnownProtectedFolder kKnownProtectedFolders[] = {
    {&FOLDERID_Windows, FolderRole::windows},
    {&FOLDERID_System, FolderRole::system},
    {&FOLDERID_SystemX86, FolderRole::system},
    {&FOLDERID_ProgramFiles, FolderRole::programFiles},
    {&FOLDERID_ProgramFilesX86, FolderRole::programFiles},
    {&FOLDERID_ProgramFilesX64, FolderRole::programFiles},
    {&FOLDERID_UserProfiles, FolderRole::userProfiles},
};

// Through an item list, which the shell frees itself: the path form would need the COM allocator.
std::optional<std::string> knownFolder(const KNOWNFOLDERID& id) {
  PIDLIST_ABSOLUTE list = nullptr;
  if (FAILED(SHGetKnownFolderIDList(id, KF_FLAG_DEFAULT, nullptr, &list))) return std::nullopt;
  std::wstring buffer(32768, L'\0');
  const bool found = SHGetPathFromIDListEx(list, buffer.data(), static_cast<DWORD>(buffer.size()), GPFIDL_DEFAULT);
  ILFree(list);
  if (!found || buffer[0] == 0) return std::nullopt;
  return narrowText(buffer.c_str());
}

// The path as the system resolves it, links followed ("\\?\D:\..."); none when it cannot tell.
std::optional<std::string> resolvedPath(const std::string& path) {
  HANDLE handle = openToQuery(widePath(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<std::wstring> final = finalPath(handle, VOLUME_NAME_DOS);
  CloseHandle(handle);
  if (!final) return std::nullopt;
  return narrowText(final->data(), final->size());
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

// A home folder, and what lies above it both by its name and as it is on disk.
void addHome(std::vector<ProtectedFolder>& folders, const std::string& home) {
  folders.push_back({FolderRole::home, home});
  addNamedAncestors(folders, home);
  if (const std::optional<std::string> resolved = resolvedPath(home)) addNamedAncestors(folders, *resolved);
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

}  // namespace

std::vector<ProtectedFolder> protectedFolders(const std::string& workingDirectory) {
  std::vector<ProtectedFolder> folders;
  addRootOf(folders, workingDirectory);
  if (const std::optional<std::string> resolved = resolvedPath(workingDirectory)) addRootOf(folders, *resolved);
  for (const KnownProtectedFolder& known : kKnownProtectedFolders) {
    if (const std::optional<std::string> path = knownFolder(*known.id)) folders.push_back({known.role, *path});
  }
  if (const std::optional<std::string> profile = knownFolder(FOLDERID_Profile)) addHome(folders, *profile);
  if (const std::optional<std::string> linuxHome = wineLinuxHome()) addHome(folders, *linuxHome);
  return folders;
}

}  // namespace platform
