#include "platform/start/folder_identity-posix.h"

namespace platform {

FolderIdentity identityOf(dev_t device, ino_t inode) { return FolderIdentity{std::to_string(device) + ":" + std::to_string(inode)}; }

FolderIdentity identityOf(const struct stat& status) { return identityOf(status.st_dev, status.st_ino); }

std::optional<FolderIdentity> identifyFolder(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return std::nullopt;
  return identityOf(status);
}

}  // namespace platform
