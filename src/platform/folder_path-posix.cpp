#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "folders/path_names.h"
#include "folders/steam_library.h"
#include "platform/folder_path.h"

namespace platform {

std::vector<std::string> namesAlong(std::string_view path) { return folders::namesSeparatedBy(path, "/"); }

std::optional<std::string> resolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  free(resolved);
  return result;
}

// The names of a Linux folder keep their letter case, so the folder is read to find name in
// another one.
bool holdsFolderNamedAnyCase(const std::string& path, std::string_view name) {
  DIR* folder = opendir(path.c_str());
  if (!folder) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    struct stat status;
    if (folders::sameNameAnyCase(entry->d_name, name) && fstatat(dirfd(folder), entry->d_name, &status, 0) == 0 &&
        S_ISDIR(status.st_mode)) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace platform
