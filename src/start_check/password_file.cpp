#include "start_check/password_file.h"

#include <array>

#include "text/text_lines.h"

namespace start_check {
namespace {

// The first fields of a line, up to count of them; fewer when the line has fewer. A file of
// 100,000 users is read once, without a list of fields for each.
template <std::size_t count>
std::size_t firstFields(std::string_view line, std::array<std::string_view, count>& fields) {
  std::size_t found = 0;
  for (std::size_t at = 0; found < count;) {
    const std::size_t end = line.find(':', at);
    fields[found++] = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return found;
}

}  // namespace

std::vector<PasswordHome> homesInPasswordFile(std::string_view text) {
  constexpr std::size_t kUser = 0, kUid = 2, kHome = 5;
  std::vector<PasswordHome> homes;
  for (const std::string_view line : text::linesOf(text)) {
    if (line.starts_with('#') || line.starts_with('+') || line.starts_with('-')) continue;
    std::array<std::string_view, kHome + 1> fields;
    if (firstFields(line, fields) <= kHome || !fields[kHome].starts_with('/')) continue;
    homes.push_back({fields[kUser], text::numberIn<std::uint32_t>(fields[kUid]), fields[kHome]});
  }
  return homes;
}

}  // namespace start_check
