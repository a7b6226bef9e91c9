/*
 * Gives the wording for a role and tells whether the folder's path belongs after it.
 * findingOfStart asks namesItsFolder and leaves the folder empty for the other roles. Both
 * functions depend on the role alone and keep no state.
 */
#include "start_check/role.h"

namespace start_check {

// The views point at string literals, so they stay valid for the whole run. The order of the cases
// has no effect: which role wins is settled by the enumerators' order in Role, which moreTelling
// compares.
std::string_view roleText(Role role) {
  // Without a default label, compilers can warn when a new role has no text here.
  switch (role) {
    case Role::fileSystemRoot: return "the root of the file system";
    case Role::driveRoot: return "the root of a drive";
    case Role::shareRoot: return "the root of a network share";
    case Role::windows: return "the Windows folder";
    case Role::insideWindows: return "inside the Windows folder";
    case Role::system: return "the system folder";
    case Role::programFiles: return "a Program Files folder";
    case Role::userProfiles: return "the folder of user profiles";
    case Role::home: return "your home folder";
    case Role::otherHome: return "a user's home folder";
    case Role::aboveHome: return "above your home folder";
    case Role::aboveHomes: return "above a user's home folder";
    case Role::winePrefix: return "a Wine prefix (it holds the drive_c and registry of Windows programs)";
    case Role::personalFolder: return "a personal folder such as Desktop or Documents";
    case Role::savedGames: return "a folder of saved games";
    case Role::applicationData: return "a folder of application settings and data";
    case Role::trash: return "the trash";
    case Role::sandboxedApplication: return "a folder of sandboxed applications and their data";
    case Role::steamFolder: return "Steam's own folder";
    case Role::steamLibrary: return "a Steam library (it holds a steamapps folder)";
    case Role::steamapps: return "the steamapps folder of a Steam library";
    case Role::steamGames: return "the folder of every game in a Steam library";
    case Role::steamappsInner: return "inside a Steam library but outside any game's folder";
    case Role::launcherGames: return "a launcher's folder of games (each game has a folder of its own in it)";
    case Role::removableDrives: return "the folder removable drives are mounted in";
    case Role::mountRoot: return "the root of a mounted file system";
    case Role::osFolder: return "a folder of the operating system";
    case Role::programs: return "a folder of your programs (on PATH)";
    case Role::hiddenFolder: return "inside your hidden settings folder";
    case Role::insideOtherHome: return "inside the home folder of another user";
    case Role::systemFolders: return "inside the system's folders";
  }
  // Reached only by a value that is no enumerator, so the caller still gets a usable phrase.
  return "a folder that is never swept";
}

// These texts leave open which folder is meant: a start in ~/.ssh/keys is refused for ~/.ssh, so
// that path is added.
bool namesItsFolder(Role role) { return role == Role::hiddenFolder || role == Role::insideOtherHome; }

}  // namespace start_check
