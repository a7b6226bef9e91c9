#pragma once

#include <string>
#include <vector>

#include "platform/protected_folders.h"

namespace platform {

// Under Wine, the Linux host's folders that are never a game's, when the start is one: a folder
// directly in "/", "/usr", "/usr/local" or "/var", and the system's folders for games, as the
// Linux program refuses them. Nothing outside Wine.
void addLinuxSystemFolders(std::vector<ProtectedFolder>& folders, const std::string& workingDirectory);

}  // namespace platform
