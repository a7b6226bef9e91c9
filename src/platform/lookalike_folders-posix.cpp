#include "platform/lookalike_folders.h"

namespace platform {

// Linux names are taken as they are: no two names of a folder read alike.
std::optional<FolderRole> wineLookalikeRole(const std::string&) { return std::nullopt; }

}  // namespace platform
