/*
 * Reads the real user id from a process's status text, stopping at the first line that starts with
 * the label.
 */
#include "start_check/process_status.h"

#include "text/text_lines.h"

namespace start_check {

std::optional<std::uint32_t> realUserIdInProcessStatus(std::string_view text) {
  constexpr std::string_view kUidLabel = "Uid:";
  for (std::string_view line : text::linesOf(text)) {
    if (!line.starts_with(kUidLabel)) continue;
    line.remove_prefix(kUidLabel.size());
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    line.remove_prefix(first);
    // "Uid:", a tab, "1000", a tab and "0" gives 1000; a lone number runs to the line's end.
    return text::numberIn<std::uint32_t>(line.substr(0, line.find_first_of(" \t")));
  }
  return std::nullopt;
}

}  // namespace start_check
