#include <sys/stat.h>

#include "platform/folder_identity.h"

namespace platform {

std::optional<FolderIdentity> identifyFolder(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return std::nullopt;
  return FolderIdentity{std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino)};
}

}  // namespace platform
