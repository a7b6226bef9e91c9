/*
 * Lists a home folder and the folders in it to protect, each as a role and a path with the
 * identity left unset. The home comes first, then the fixed names, then those the user-dirs text
 * gives.
 */
#include "folders/home_folders.h"

#include <string>

#include "folders/lexical_path.h"
#include "folders/user_dirs.h"

namespace folders {
namespace {

using platform::FolderRole;

struct FolderInHome {
  FolderRole role;
  std::string_view name;
};

// Names are relative to the home. An entry stands for that one folder, not for what lies below it,
// so ".local" and ".local/share" each need their own.
constexpr FolderInHome kFoldersInHome[] = {
    {FolderRole::personalFolder, "Desktop"},
    {FolderRole::personalFolder, "Documents"},
    {FolderRole::personalFolder, "Downloads"},
    {FolderRole::personalFolder, "Music"},
    {FolderRole::personalFolder, "Pictures"},
    {FolderRole::personalFolder, "Videos"},
    {FolderRole::applicationData, ".local"},
    {FolderRole::applicationData, ".local/share"},
    {FolderRole::applicationData, ".config"},
    {FolderRole::applicationData, ".cache"},
    {FolderRole::steamFolder, ".steam"},
    // Links Steam keeps to wherever it is installed (a distribution's package puts it elsewhere).
    {FolderRole::steamFolder, ".steam/steam"},
    {FolderRole::steamFolder, ".steam/root"},
    {FolderRole::steamFolder, ".local/share/Steam"},
};

}  // namespace

std::vector<platform::ProtectedFolder> foldersOfHome(std::string_view home, std::string_view userDirsText,
                                                     FolderRole homeRole) {
  std::vector<platform::ProtectedFolder> found{{homeRole, std::string(home)}};
  for (const FolderInHome& folder : kFoldersInHome) found.push_back({folder.role, joinedPath(home, folder.name)});
  // A folder already listed by its default name may come up again here; repeats are kept.
  for (std::string& named : userFoldersIn(userDirsText, home)) {
    found.push_back({FolderRole::personalFolder, std::move(named)});
  }
  return found;
}

}  // namespace folders
