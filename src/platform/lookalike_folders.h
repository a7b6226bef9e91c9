#pragma once

#include <optional>
#include <string>

#include "platform/protected_folders.h"

namespace platform {

// Under Wine, wineLookalike when a folder on the start's path, the start included, has a
// sibling whose name is its own with one more dot ("game" beside "game."), and
// wineLookalikeUnknown when that cannot be told (a name on the path that is not UTF-8, which
// Wine writes as U+FFFD; a folder on the path that cannot be listed, where Wine cannot match
// names). Wine writes the name of every folder but the last without one
// trailing dot, so a path through the sibling reads like a path through the folder itself: the
// check that an entry is the one listed could not tell a link to the sibling's files from the
// tree's own. None outside Wine.
std::optional<FolderRole> wineLookalikeRole(const std::string& workingDirectory);

}  // namespace platform
