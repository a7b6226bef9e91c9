#pragma once

#include <string>
#include <vector>

#include "platform/protected_folders.h"

namespace platform {

// The user's own folders (Desktop, Documents, Saved Games, AppData, ...) and the public
// profile's, each exactly: from where the system records them for the shell, and by their
// default names below each of the given profiles.
void addPersonalFolders(std::vector<ProtectedFolder>& folders, const std::vector<std::string>& ownProfiles,
                        const std::vector<std::string>& publicProfiles);

}  // namespace platform
