#include <pwd.h>
#include <unistd.h>

#include "platform/folder_identity.h"
#include "platform/protected_folders.h"

namespace platform {
namespace {

// The home folder from the password database: an environment variable may say anything.
std::string homeFolder() {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return {};
  return entry->pw_dir;
}

// "/a/b/c" gives "/a/b", "/a" and "/": the folders above it by name.
void addNamedAncestors(std::vector<ProtectedFolder>& folders, std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (std::size_t cut; path.size() > 1 && (cut = path.rfind('/')) != std::string::npos;) {
    path.erase(cut == 0 ? 1 : cut);
    folders.push_back({FolderRole::aboveHome, path});
  }
}

// The folders above it as they are on disk, which differ from the named ones when a link leads
// to it ("/home" a link to "/usr/home" puts it below "/usr"): ".." after ".." up to the root.
void addActualAncestors(std::vector<ProtectedFolder>& folders, std::string path) {
  std::optional<FolderIdentity> below = identifyFolder(path);
  while (below) {
    path += "/..";
    std::optional<FolderIdentity> above = identifyFolder(path);
    if (!above || *above == *below) return;
    folders.push_back({FolderRole::aboveHome, path});
    below = std::move(above);
  }
}

}  // namespace

std::vector<ProtectedFolder> protectedFolders(const std::string&) {
  std::vector<ProtectedFolder> folders{{FolderRole::fileSystemRoot, "/"}};
  const std::string home = homeFolder();
  if (home.empty()) return folders;
  folders.push_back({FolderRole::home, home});
  addNamedAncestors(folders, home);
  addActualAncestors(folders, home);
  return folders;
}

}  // namespace platform
