#pragma once

#include <string_view>

#include "platform/walk/folder_stack.h"

namespace clean {

// Sweeps the start, the folder held at the bottom of folders, and everything below it,
// depth-first in byte order of names: removes every file the rule selects and every folder left
// empty, but never the start nor the working directory. Failures are passed over; the sweep
// always runs to its end, and leaves the stack empty.
void Uninstall(platform::FolderStack& folders);

// Removes one entry of the folder on top that is not a folder, when the rule selects its name
// and it still leads somewhere.
void processFile(platform::FolderStack& folders, std::string_view name);

// Lets go of the folder on top once every entry of it is handled, and removes it if it still
// exists and is empty, unless it is the start or the working directory.
void processDir(platform::FolderStack& folders);

}  // namespace clean
