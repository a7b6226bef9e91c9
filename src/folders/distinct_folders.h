#pragma once

#include <vector>

#include "platform/protected_folders.h"

namespace folders {

// The folders with each path once, under the most telling of the roles it came with, in the
// order the paths first came: each is examined once.
std::vector<platform::ProtectedFolder> distinctFolders(std::vector<platform::ProtectedFolder> folders);

}  // namespace folders
