#include "text/lexical_path.h"

#include <vector>

namespace text {

std::string lexicallyNormal(std::string_view path) {
  if (!path.starts_with('/')) return std::string(path);
  std::vector<std::string_view> elements;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view element = path.substr(at, end - at);
    if (element == "..") {
      if (!elements.empty()) elements.pop_back();
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    at = end + 1;
  }
  std::string normal;
  for (const std::string_view element : elements) (normal += '/') += element;
  return normal.empty() ? "/" : normal;
}

std::string joinedPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  return joined += name;
}

}  // namespace text
