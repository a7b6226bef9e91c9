/*
 * Splits text at any character of a separator set. partsSeparatedBy does the scanning and returns
 * views that are valid only while the text lives; namesSeparatedBy copies them into strings of
 * their own.
 */
#include "text/path_names.h"

#include <algorithm>

namespace text {

std::vector<std::string_view> partsSeparatedBy(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find_first_of(separators, begin), text.size());
    // Two separators in a row, or one at the start, give end equal to begin: "/a//b/" yields just
    // "a" and "b".
    if (end > begin) parts.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

std::vector<std::string> namesSeparatedBy(std::string_view path, std::string_view separators) {
  const std::vector<std::string_view> parts = partsSeparatedBy(path, separators);
  return std::vector<std::string>(parts.begin(), parts.end());
}

}  // namespace text
