#pragma once

#include <string>
#include <vector>

namespace platform {

// What a folder that no game is ever installed in is to the user. When a folder is several of
// these, the earlier one says best what it is.
enum class FolderRole {
  fileSystemRoot,  // the root of the whole file system ("/")
  driveRoot,       // the root of a drive or volume ("C:\")
  shareRoot,       // the root of a network share ("\\server\share\")
  windows,         // the Windows folder
  system,          // its system folder
  programFiles,    // a Program Files folder
  userProfiles,    // the folder that holds the user profiles ("C:\Users")
  home,            // the user's home or profile folder
  aboveHome,       // any folder the home folder lies below
};

struct ProtectedFolder {
  FolderRole role;
  std::string path;  // as the system reports it; other paths may lead to the same folder
};

// This system's folders that a sweep must never start in, as far as the system can report
// them. The roots depend on where the sweep would start: workingDirectory.
std::vector<ProtectedFolder> protectedFolders(const std::string& workingDirectory);

}  // namespace platform
