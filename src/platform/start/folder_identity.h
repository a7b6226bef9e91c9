#pragma once

#include <optional>
#include <string>

#include "start_check/folder_identity.h"

namespace platform {

using start_check::FolderIdentity;

// The identity of the folder at path, links followed; none when the system cannot tell.
std::optional<FolderIdentity> identifyFolder(const std::string& path);

}  // namespace platform
