#pragma once

#include <optional>
#include <string>

#include "start_check/verdict.h"

namespace platform {

// Under Wine, lookalike when a folder on the start's path, the start included, has a
// sibling whose name is its own with one more dot ("game" beside "game."), and
// lookalikeUnknown when that cannot be told (a name on the path that is not UTF-8, which
// Wine writes as U+FFFD; a folder on the path that cannot be listed, where Wine cannot match
// names). Wine writes the name of every folder but the last without one
// trailing dot, so a path through the sibling reads like a path through the folder itself: the
// check that an entry is the one listed could not tell a link to the sibling's files from the
// tree's own. Asked only under Wine.
std::optional<start_check::WineStartProblem> wineLookalikeProblem(const std::string& workingDirectory);

}  // namespace platform
