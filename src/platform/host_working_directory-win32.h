#pragma once

#include <windows.h>

namespace platform {

// Under Wine: true when the open folder is the very folder the Linux process running this
// program stands in on the host, as the host's kernel has it; false when it is another one or
// that cannot be told.
bool isHostWorkingDirectory(HANDLE folder);

}  // namespace platform
