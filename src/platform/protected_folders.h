#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/folder_identity.h"

namespace platform {

// What a folder that no game is ever installed in is to the user. When a folder is several of
// these, the earlier one says best what it is.
enum class FolderRole {
  fileSystemRoot,   // the root of the whole file system ("/")
  driveRoot,        // the root of a drive or volume ("C:\")
  shareRoot,        // the root of a network share ("\\server\share\")
  notTheStart,      // under Wine: the folder Wine names is not the one the process stands in
  wineLookalike,    // under Wine: a folder on its path has a sibling Wine names alike ("game" and "game.")
  wineLookalikeUnknown,  // under Wine: whether it has cannot be told (a name that is not UTF-8, a folder not listable)
  windows,          // the Windows folder
  system,           // its system folder
  programFiles,     // a Program Files folder
  userProfiles,     // the folder that holds the user profiles ("C:\Users", "/home")
  home,             // the user's home or profile folder
  otherHome,        // the home folder of another user the system lists
  aboveHome,        // any folder the home folder lies below
  personalFolder,   // Desktop, Documents, Downloads, Music, Pictures, Videos, a public one among them
  savedGames,       // Saved Games, Documents\My Games
  applicationData,  // AppData and its Local, LocalLow and Roaming, ProgramData, ~/.config, ~/.local, ~/.cache
  steamFolder,      // Steam's own folder in a home (~/.steam)
  steamLibrary,     // a folder that holds a steamapps folder: a library's root, or Steam's own folder
  steamapps,        // a library's steamapps folder
  steamGames,       // steamapps\common, where every game of the library is installed
  steamappsInner,   // any other folder inside steamapps that is not inside a game's folder
  mountRoot,        // the root of a mounted file system (a USB drive, a partition)
  osFolder,         // a folder of the operating system ("/etc", "/usr/bin", "/var/lib")
};

struct ProtectedFolder {
  FolderRole role;
  std::string path;  // as the system reports it; other paths may lead to the same folder
  std::optional<FolderIdentity> identity = {};  // when the system was already asked for it
};

// This system's folders that a sweep must never start in, as far as the system can report
// them. Some depend on where the sweep would start, workingDirectory: the root it lies on, and
// on Linux whether it is itself a mounted file system's root or a system folder.
std::vector<ProtectedFolder> protectedFolders(const std::string& workingDirectory);

}  // namespace platform
