#pragma once

#include <span>
#include <string>

#include "start_check/answer.h"
#include "start_check/folder_rules.h"

namespace platform {

// Whether the folder at a Windows path holds every one of entries, names in any letter case; an
// entry the caller may not reach counts as none, as the sweep could not reach it either.
start_check::Answer<bool> holdsEntries(const std::string& folder, std::span<const start_check::Entry> entries);

}  // namespace platform
