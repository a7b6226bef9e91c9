/*
 * Picks single values out of /proc texts that the caller has already read. Each function gives
 * none when its text lacks the value.
 */
#include "linux_texts/process_status.h"

#include <algorithm>

#include "text/text_lines.h"

namespace linux_texts {

std::optional<std::uint32_t> realUserIdInProcessStatus(std::string_view text) {
  constexpr std::string_view kUidLabel = "Uid:";
  for (std::string_view line : text::linesOf(text)) {
    if (!line.starts_with(kUidLabel)) continue;
    line.remove_prefix(kUidLabel.size());
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    line.remove_prefix(first);
    // From "1000 1001 1001 1001" only "1000" is parsed; when nothing follows the first word, the
    // rest of the line is taken.
    return text::numberIn<std::uint32_t>(line.substr(0, line.find_first_of(" \t")));
  }
  return std::nullopt;
}

std::optional<std::uint32_t> lastProcessIdInLoadAverage(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  // The line end had to go first, or it would be part of the word handed to numberIn.
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return std::nullopt;
  return text::numberIn<std::uint32_t>(text.substr(space + 1));
}

std::optional<std::string> variableInProcessEnvironment(std::string_view environment, std::string_view name) {
  for (std::size_t at = 0; at < environment.size();) {
    // A last entry without its NUL ends where the text ends.
    const std::size_t end = std::min(environment.find('\0', at), environment.size());
    const std::string_view entry = environment.substr(at, end - at);
    // The "=" must follow directly, so asking for PATH does not match "PATHEXT=x". The first
    // matching entry wins.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return std::string(entry.substr(name.size() + 1));
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace linux_texts
