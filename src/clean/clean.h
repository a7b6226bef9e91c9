#pragma once

#include <string>

#include "platform/file_system.h"

namespace clean {

// Sweeps the folder dir and everything below it, depth-first in byte order of names: removes
// every file the rule selects and every folder left empty, but never the working directory.
// Failures are passed over; the sweep always runs to its end.
void Uninstall(platform::FileSystem& fs, const std::string& dir);

// Removes one folder that the sweep has finished, if it still exists and is empty.
platform::MaybeError processDir(platform::FileSystem& fs, const std::string& dir);

}  // namespace clean
