#pragma once

#include <sys/stat.h>

#include "platform/folder_identity.h"

namespace platform {

// The identity of the folder whose status the system gave.
FolderIdentity identityOf(const struct stat& status);

}  // namespace platform
