/*
 * Collects the folders a user keeps things in, as role and path pairs appended to the caller's
 * list. Two tables pair a folder's registry value name with its default name below a profile, and
 * both run through the same helper. It first takes the places the registry records, then joins the
 * default names to each given profile. The passes are independent and nothing is compared, so one
 * folder may be listed several times.
 */
#include "platform/personal_folders-win32.h"

#include <windows.h>

#include <span>
#include <string_view>

#include "platform/absolute_folder-win32.h"
#include "platform/registry-win32.h"

namespace platform {
namespace {

// Where the shell records these folders: the first with environment strings, the second as
// plain paths, each under the user's key and, for the public ones, the machine's.
constexpr const wchar_t* const kShellFolderKeys[] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
};

// A null value keeps a row out of the registry pass, a null defaultName out of the profile pass; a
// row needs at least one of them to add anything.
struct PersonalFolder {
  const wchar_t* value;     // its name in the shell's keys, or none
  const char* defaultName;  // where it is below the profile by default, or none
  FolderRole role;
};

// "My Games" lies in Documents wherever Documents is.
constexpr std::wstring_view kDocumentsValue = L"Personal";
constexpr const char* kSavedGamesInDocuments = "My Games";

const PersonalFolder kOwnFolders[] = {
    {L"Desktop", "Desktop", FolderRole::personalFolder},
    {L"Personal", "Documents", FolderRole::personalFolder},
    {L"{374DE290-123F-4565-9164-39C4925E467B}", "Downloads", FolderRole::personalFolder},
    {L"My Music", "Music", FolderRole::personalFolder},
    {L"My Pictures", "Pictures", FolderRole::personalFolder},
    {L"My Video", "Videos", FolderRole::personalFolder},
    {L"My Videos", nullptr, FolderRole::personalFolder},  // Wine's name for it
    {L"{4C5C32FF-BB9D-43B0-B5B4-2D72E54EAAA4}", "Saved Games", FolderRole::savedGames},
    {nullptr, "Documents\\My Games", FolderRole::savedGames},
    {nullptr, "AppData", FolderRole::applicationData},
    {L"Local AppData", "AppData\\Local", FolderRole::applicationData},
    {L"{A520A1A4-1780-4FF6-BD18-167343C5AF16}", "AppData\\LocalLow", FolderRole::applicationData},
    {L"AppData", "AppData\\Roaming", FolderRole::applicationData},
};

// ProgramData does not lie below the public profile, so its row has no default name and it is
// found through the registry alone.
const PersonalFolder kPublicFolders[] = {
    {L"Common Desktop", "Desktop", FolderRole::personalFolder},
    {L"Common Documents", "Documents", FolderRole::personalFolder},
    {L"{3D644C9B-1FB8-4F30-9B45-F670235F79C0}", "Downloads", FolderRole::personalFolder},
    {L"CommonMusic", "Music", FolderRole::personalFolder},
    {L"CommonPictures", "Pictures", FolderRole::personalFolder},
    {L"CommonVideo", "Videos", FolderRole::personalFolder},
    {L"Common AppData", nullptr, FolderRole::applicationData},  // ProgramData
};

// The root of a drive already ends in a backslash: "D:\" and "My Games" give "D:\My Games", while
// "D:\Docs" gets one put between.
std::string below(const std::string& folder, const char* name) {
  return folder.ends_with('\\') ? folder + name : folder + '\\' + name;
}

void addFolders(std::vector<ProtectedFolder>& folders, std::span<const PersonalFolder> table, RegistryRoot root,
                const std::vector<std::string>& profiles) {
  for (const wchar_t* path : kShellFolderKeys) {
    const RegistryKey key(root, path);
    for (const PersonalFolder& folder : table) {
      // Testing the name first keeps a null from reaching the registry key.
      const std::optional<std::string> recorded = folder.value ? absoluteFolder(key.text(folder.value)) : std::nullopt;
      if (!recorded) continue;
      folders.push_back({folder.role, *recorded});
      // Compares the text, not the pointers; value cannot be null here, since recorded is set.
      // Documents recorded as "D:\Docs" also adds "D:\Docs\My Games". No public row has this name.
      if (folder.value == kDocumentsValue) folders.push_back({FolderRole::savedGames, below(*recorded, kSavedGamesInDocuments)});
    }
  }
  // Runs even for folders the registry places elsewhere, so a Documents folder left behind in the
  // profile after a move stays listed.
  for (const PersonalFolder& folder : table) {
    if (!folder.defaultName) continue;
    for (const std::string& profile : profiles) folders.push_back({folder.role, below(profile, folder.defaultName)});
  }
}

}  // namespace

// With an empty list of profiles, the recorded folders are still added.
void addPersonalFolders(std::vector<ProtectedFolder>& folders, const std::vector<std::string>& ownProfiles,
                        const std::vector<std::string>& publicProfiles) {
  addFolders(folders, kOwnFolders, RegistryRoot::currentUser, ownProfiles);
  addFolders(folders, kPublicFolders, RegistryRoot::machine, publicProfiles);
}

}  // namespace platform
