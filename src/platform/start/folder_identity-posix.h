#pragma once

#include <sys/stat.h>

#include "platform/start/folder_identity.h"

namespace platform {

// The identity of the folder on device with inode, or whose status the system gave.
FolderIdentity identityOf(dev_t device, ino_t inode);
FolderIdentity identityOf(const struct stat& status);

}  // namespace platform
