/*
 * Takes one line after another off the front of the text and returns views into it, so the text
 * must outlive them.
 */
#include "text/text_lines.h"

namespace text {

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A last line without a line end has end + 1 beyond the text, which the min cuts back.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace text
