#pragma once

#include <string>

namespace platform {

// Under Wine, true when a folder on the start's path, the start included, has a sibling whose
// name is its own with one more dot ("game" beside "game."), or that cannot be told. Wine writes
// the name of every folder but the last without one trailing dot, so a path through the sibling
// reads like a path through the folder itself: the check that an entry is the one listed could
// not tell a link to the sibling's files from the tree's own. Always false outside Wine.
bool hasWineLookalikeOnPath(const std::string& workingDirectory);

}  // namespace platform
