#include "platform/lookalike_folders.h"

namespace platform {

// Linux names are taken as they are: no two names of a folder read alike.
bool hasWineLookalikeOnPath(const std::string&) { return false; }

}  // namespace platform
