#pragma once

#include <windows.h>

#include "platform/start/folder_identity.h"

namespace platform {

// The identity of an open folder; none when the system cannot tell.
std::optional<FolderIdentity> identifyOpenFolder(HANDLE handle);

}  // namespace platform
