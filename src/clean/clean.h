#pragma once

#include <string_view>

#include "platform/walk/folder_stack.h"

namespace clean {

// Sweeps the start, the folder held at the bottom of folders, and everything below it,
// depth-first in byte order of names: removes every file the rule selects and every folder left
// empty, but never the start nor the working directory. Failures are passed over; the sweep
// always runs to its end, and leaves the stack empty.
void Uninstall(platform::FolderStack& folders);

// Removes one entry of the folder on top that is not a folder, when the rule selects its name;
// reports only a failed status query.
platform::MaybeError processFile(platform::FolderStack& folders, std::string_view name);

// Removes the folder just left, the entry name of the folder now on top, if it still exists and
// is empty.
platform::MaybeError processDir(platform::FolderStack& folders, std::string_view name);

}  // namespace clean
