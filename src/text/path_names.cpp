#include "text/path_names.h"

#include <algorithm>

namespace text {

std::vector<std::string> namesSeparatedBy(std::string_view path, std::string_view separators) {
  std::vector<std::string> names;
  for (std::size_t begin = 0; begin < path.size();) {
    const std::size_t end = std::min(path.find_first_of(separators, begin), path.size());
    if (end > begin) names.emplace_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return names;
}

}  // namespace text
