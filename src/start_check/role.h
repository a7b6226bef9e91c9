#pragma once

#include <string_view>

namespace start_check {

// What a folder that no game is ever installed in is to the user. When a folder is several of
// these, the earlier one says best what it is.
enum class Role : unsigned char {
  fileSystemRoot,        // the root of the whole file system ("/")
  driveRoot,             // the root of a drive or volume ("C:\", a Wine prefix's drive_c)
  shareRoot,             // the root of a network share ("\\server\share\")
  windows,               // the Windows folder
  system,                // its system folder
  insideWindows,         // any other folder below it ("C:\Windows\Temp")
  programFiles,          // a Program Files folder, and its Common Files
  userProfiles,          // the folder that holds the user profiles ("C:\Users", "/home")
  home,                  // the user's home or profile folder
  otherHome,             // the home folder of another user the system lists
  aboveHome,             // any folder the home folder lies below
  aboveHomes,            // any folder another user's home lies below
  winePrefix,            // a Wine prefix: the folder that holds its drive_c and registry
  personalFolder,        // Desktop, Documents, Downloads, Music, Pictures, Videos, Templates, Public
  savedGames,            // Saved Games, Documents\My Games, Steam's userdata, and everything below them
  sandboxedApplication,  // ~/.var, ~/.var/app, ~/snap and an application's own folders there
  applicationData,       // AppData and its Local, LocalLow and Roaming, ProgramData, ~/.config, ~/.local, ~/.cache
  trash,                 // the trash and the files folder in it
  steamFolder,           // Steam's own folder in a home (~/.steam), its config and logs
  steamLibrary,          // a folder that holds a library's steamapps with its common folder
  steamapps,             // a library's steamapps folder
  steamGames,            // steamapps\common, where every game of the library is installed
  steamappsInner,        // any other folder inside steamapps that is not inside a game's folder
  launcherGames,         // a launcher's folder of games (~/Games, "C:\GOG Games") and its own folders
  mountRoot,             // the root of a mounted file system (a USB drive, a partition)
  removableDrives,       // the folder removable drives are mounted in (/media, /run/media/USER)
  osFolder,              // a folder of the operating system ("/etc", "/usr/bin", "/var/lib")
  // The areas: a folder and everything below it. Told last, so a folder a row above names is
  // told as what it is; the refusal names the area's folder.
  programs,              // a folder PATH names, ~/bin, ~/.local/bin, and everything below
  insideOtherHome,       // everything in another user's home, or in a folder directly in a folder of homes
  hiddenFolder,          // a hidden folder of a home (~/.ssh, ~/.config) and everything below
  systemFolders,         // the system's trees (/usr, /etc, /var, /run, /tmp's hidden folders) and below
};

// Whether a refusal of this role names the area's folder after its text.
bool namesItsFolder(Role role);

// The words a refusal says a folder of this role is with ("your home folder").
std::string_view roleText(Role role);

}  // namespace start_check
