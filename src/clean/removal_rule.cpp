#include "clean/removal_rule.h"

namespace clean {

std::string_view extensionOf(std::string_view path, std::string_view separators) {
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    if (separators.find(c) != std::string_view::npos) return {};
    if (c == '.') return path.substr(i - 1);
  }
  return {};
}

bool isSelected(std::string_view path, std::string_view separators) {
  const std::string_view extension = extensionOf(path, separators);
  if (extension.empty()) return true;
  for (std::string_view listed : removableExtensions) {
    if (extension == listed) return true;
  }
  return false;
}

platform::MaybeError removeIfReachable(platform::FileSystem& fs, const std::string& path) {
  if (platform::MaybeError failed = fs.queryStatus(path)) return failed;
  fs.remove(path);  // an entry that cannot go (in use, denied, not empty) stays, silently
  return {};
}

platform::MaybeError processFile(platform::FileSystem& fs, const std::string& path) {
  if (!isSelected(path)) return {};
  return removeIfReachable(fs, path);
}

}  // namespace clean
