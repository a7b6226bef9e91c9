#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/process/process.h"
#include "platform/start/working_directory-posix.h"
#include "text/lexical_path.h"

namespace platform {

std::string workingDirectory() {
  char* path = getcwd(nullptr, 0);  // allocates as much as the path needs
  if (!path) return {};
  std::string result(path);
  free(path);
  return result;
}

// The kernel keeps the working directory with its links resolved; the shell keeps the path it
// was entered by in PWD. A PWD left behind by a program that changed folders names another
// folder and is passed over.
std::optional<std::string> namedWorkingDirectory() {
  const std::optional<std::string> variable = environmentVariable("PWD");
  if (!variable || !variable->starts_with('/')) return std::nullopt;
  std::string named = text::lexicallyNormal(*variable);
  struct stat there, here;
  if (stat(named.c_str(), &there) != 0 || stat(".", &here) != 0) return std::nullopt;
  if (there.st_dev != here.st_dev || there.st_ino != here.st_ino) return std::nullopt;
  return named;
}

}  // namespace platform
