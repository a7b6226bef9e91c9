#include "platform/sources/windows_folders-win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/nt/absolute_folder-win32.h"
#include "platform/nt/final_path-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/process/process.h"
#include "platform/sources/folder_entries-win32.h"
#include "platform/sources/installed_programs-win32.h"
#include "platform/sources/lookalike_folders.h"
#include "platform/sources/registry-win32.h"
#include "platform/start/folder_identity-win32.h"
#include "platform/start/folder_identity.h"
#include "platform/start/folder_path.h"
#include "platform/start/working_directory.h"
#include "platform/wine/host_process-win32.h"
#include "platform/wine/linux_host-win32.h"
#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace platform {
namespace {

using start_check::Anchor;
using start_check::Answer;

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

bool isNetworkPath(const std::string& path) {
  const bool local = path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\");
  return path.starts_with("\\\\?\\UNC\\") || (path.starts_with("\\\\") && !local);
}

// A resolved path in the form the rest of the system writes: "C:\..." or "\\server\share\...".
std::string withoutExtendedPrefix(std::string path) {
  if (path.starts_with("\\\\?\\UNC\\")) return "\\" + path.substr(7);
  if (path.starts_with("\\\\?\\")) return path.substr(4);
  return path;
}

// The root of the drive, mounted volume or share that path lies on.
void addRootOf(start_check::NamedFolderList& folders, const std::string& path) {
  const std::wstring wide = widePath(path);
  std::wstring root(wide.size() + MAX_PATH, L'\0');
  if (!GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) return;
  folders.add(isNetworkPath(path) ? Anchor::share : Anchor::drive, withoutExtendedPrefix(narrowText(root.c_str())));
}

void addSystemFolders(start_check::NamedFolderList& folders) {
  folders.add(Anchor::windowsFolder, systemFolder(GetWindowsDirectoryW));
  folders.add(Anchor::systemFolder, systemFolder(GetSystemDirectoryW));
  folders.add(Anchor::systemFolder, systemFolder(GetSystemWow64DirectoryW));
  const RegistryKey recorded(RegistryRoot::machine, kCurrentVersion);
  for (const wchar_t* value : {L"ProgramFilesDir", L"ProgramFilesDir (x86)", L"ProgramW6432Dir"}) {
    folders.add(Anchor::programFiles, absoluteFolder(recorded.text(value)));
  }
  for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    folders.add(Anchor::programFiles, environmentFolder(name));
  }
}

// The profiles folder, and the data folder for every user it names.
void addProfilesFolder(start_check::NamedFolderList& folders) {
  const RegistryKey list(RegistryRoot::machine, kProfileList);
  folders.add(Anchor::profilesFolder, absoluteFolder(list.text(L"ProfilesDirectory")));
  folders.add(Anchor::windowsDataFolder, absoluteFolder(list.text(L"ProgramData")));
  folders.add(Anchor::windowsDataFolder, environmentFolder("ProgramData"));
}

// The folders PATH names: a sweep there would take every program without an extension.
void addProgramsOnPath(start_check::NamedFolderList& folders) {
  for (const std::string& entry : text::namesSeparatedBy(environmentVariable("PATH").value_or(""), ";")) {
    folders.add(Anchor::programsOnPath, absoluteFolder(entry));
  }
}

}  // namespace

WindowsFolders::WindowsFolders(const StartFolder& start, const std::optional<std::string>& resolvedStart,
                               WineLinuxHost* host, bool byStatus)
    : start_(start), resolvedStart_(resolvedStart), host_(host), underWine_(host != nullptr) {
  if (underWine_ && byStatus && start.handle()) statuses_.emplace(identifyOpenFolder);
}

// The start as the system resolves it, with each folder above it up to its drive's root.
Answer<start_check::FolderChain> WindowsFolders::startChain() {
  if (!resolvedStart_) return Answer<start_check::FolderChain>::unknown("the system cannot resolve its path");
  const std::string path = withoutExtendedPrefix(*resolvedStart_);
  start_check::FolderChain chain;
  const bool network = path.starts_with("\\\\");
  const std::size_t rootEnd = network ? path.find('\\', path.find('\\', 2) + 1) : path.find('\\');
  const std::string root = rootEnd == std::string::npos ? path + '\\' : path.substr(0, rootEnd + 1);
  chain.names = text::namesSeparatedBy(std::string_view(path).substr(std::min(root.size(), path.size())), "\\");
  for (std::optional<std::string> folder = path; folder; folder = text::parentByText(*folder)) {
    const bool isStart = chain.folders.empty();
    std::optional<start_check::FolderIdentity> identity;
    if (isStart) {
      identity = start_.identity();
      if (statuses_) statuses_->addHeld(reinterpret_cast<HANDLE>(*start_.handle()), identity);  // the folder it is
    } else {
      identity = statuses_ ? statuses_->add(widePath(*folder)) : identifyFolder(*folder);
    }
    chain.folders.push_back({*folder, std::move(identity)});
    if (chain.folders.size() > chain.names.size()) break;
  }
  chain.alsoKnownAs.push_back(start_.path());
  // Under Wine the shell's name, as a Linux path of the host: Wine writes the working directory
  // through the drive letters of its prefix, and with a drive mapped to a library's steamapps,
  // "~/Lib/steamapps/common" reads "S:\\common".
  if (host_) {
    if (const std::optional<std::string>& named = host_->shellsName()) chain.alsoKnownAs.push_back(linuxHostPath(*named));
  }
  return Answer<start_check::FolderChain>::of(std::move(chain));
}

void WindowsFolders::nameFolders(start_check::NamedFolderList& folders) {
  addRootOf(folders, start_.path());
  if (resolvedStart_) addRootOf(folders, *resolvedStart_);
  addSystemFolders(folders);
  addProfilesFolder(folders);
  addRecordedPersonalFolders(folders);
  addProgramsOnPath(folders);
  if (resolvedStart_) {
    for (std::string& folder : installedProgramFolders(*resolvedStart_)) {
      folders.add({Anchor::installedProgram, "", std::move(folder), std::nullopt});
    }
  }
}

std::vector<start_check::ListedProfile> WindowsFolders::listedProfiles() {
  const RegistryKey list(RegistryRoot::machine, kProfileList);
  std::vector<start_check::ListedProfile> profiles;
  for (const std::optional<std::string>& shared :
       {absoluteFolder(list.text(L"Default")), absoluteFolder(list.text(L"Public")), environmentFolder("PUBLIC")}) {
    if (shared) profiles.push_back({*shared, false});
  }
  const std::optional<std::wstring> sid = processUserSid();
  for (const std::wstring& key : list.subkeys()) {
    if (std::optional<std::string> profile = absoluteFolder(list.text(L"ProfileImagePath", key))) {
      profiles.push_back({std::move(*profile), sid && _wcsicmp(key.c_str(), sid->c_str()) == 0});
    }
  }
  return profiles;
}

std::optional<std::string> WindowsFolders::namedProfile() { return environmentFolder("USERPROFILE"); }

std::optional<std::string> WindowsFolders::resolved(const std::string& path) {
  std::optional<std::string> found = resolvedPath(path);
  if (found) found = withoutExtendedPrefix(std::move(*found));
  return found;
}

std::optional<start_check::FolderIdentity> WindowsFolders::identify(const std::string& path) {
  return statuses_ ? statuses_->identify(widePath(path), path) : identifyFolder(path);
}

Answer<bool> WindowsFolders::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool) {
  return holdsEntries(folder, entries);
}

std::optional<start_check::WineStartProblem> WindowsFolders::wineStartProblem() {
  if (!underWine_) return std::nullopt;
  if (start_.unenterable()) return start_check::WineStartProblem::tooLongToEnter;
  if (!start_.isWhereTheProcessStands()) return start_check::WineStartProblem::notWhereTheProcessStands;
  // The walk's guard keeps out of mounts by the table of the namespace Wine's server opens files in.
  if (!host_->facts().hostMountTable) return start_check::WineStartProblem::serverMountsUnknown;
  return wineLookalikeProblem(start_.path());
}

}  // namespace platform
