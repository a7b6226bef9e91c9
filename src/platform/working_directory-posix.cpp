#include <unistd.h>

#include <cstdlib>

#include "platform/working_directory.h"

namespace platform {

std::string workingDirectory() {
  char* path = getcwd(nullptr, 0);  // allocates as much as the path needs
  if (!path) return {};
  std::string result(path);
  free(path);
  return result;
}

}  // namespace platform
