/*
 * Merges folders whose paths are the same text, in one pass that keeps first-come order.
 */
#include "folders/distinct_folders.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace folders {

std::vector<platform::ProtectedFolder> distinctFolders(std::vector<platform::ProtectedFolder> folders) {
  std::vector<platform::ProtectedFolder> distinct;
  std::unordered_map<std::string, std::size_t> seen;  // path to its place in distinct
  for (platform::ProtectedFolder& folder : folders) {
    if (const auto found = seen.find(folder.path); found != seen.end()) {
      platform::ProtectedFolder& kept = distinct[found->second];
      // The smaller enum value is the more telling role, whichever entry brought it.
      kept.role = std::min(kept.role, folder.role);
      if (!kept.identity) kept.identity = std::move(folder.identity);
      continue;
    }
    // Must come before the move below, which takes the path out of folder.
    seen.emplace(folder.path, distinct.size());
    distinct.push_back(std::move(folder));
  }
  return distinct;
}

}  // namespace folders
