#include "platform/folder_identity-posix.h"

namespace platform {

FolderIdentity identityOf(const struct stat& status) {
  return FolderIdentity{std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino)};
}

std::optional<FolderIdentity> identifyFolder(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return std::nullopt;
  return identityOf(status);
}

}  // namespace platform
