#include <cstdlib>

#include "platform/start/folder_path.h"

namespace platform {

std::optional<std::string> resolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  free(resolved);
  return result;
}

}  // namespace platform
