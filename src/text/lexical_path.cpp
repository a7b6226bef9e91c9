#include "text/lexical_path.h"

#include <algorithm>

namespace text {

std::string lexicallyNormal(std::string_view path) {
  if (!path.starts_with('/')) return std::string(path);
  // Built in place, one element after another: thousands of homes are put in this form.
  std::string normal;
  normal.reserve(path.size());
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view element = path.substr(at, end - at);
    if (element == "..") {
      normal.resize(normal.rfind('/') == std::string::npos ? 0 : normal.rfind('/'));
    } else if (!element.empty() && element != ".") {
      (normal += '/') += element;
    }
    at = end + 1;
  }
  return normal.empty() ? "/" : normal;
}

std::string joinedPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  return joined += name;
}

}  // namespace text
