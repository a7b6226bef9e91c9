#pragma once

#include <string_view>
#include <vector>

#include "platform/protected_folders.h"

namespace folders {

// A home folder (as homeRole: the caller's, or another user's) and the folders in it that are
// never a game's installation folder: the user's own folders by their default names and as
// the text of the user's user-dirs.dirs names them, the folders of settings, data and caches,
// and Steam's own folders. home is an absolute Linux path.
std::vector<platform::ProtectedFolder> foldersOfHome(std::string_view home, std::string_view userDirsText,
                                                     platform::FolderRole homeRole);

}  // namespace folders
