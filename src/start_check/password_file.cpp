#include "start_check/password_file.h"


#include "text/text_lines.h"

namespace start_check {
namespace {

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t end = line.find(':', at);
    fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

}  // namespace

std::vector<PasswordHome> homesInPasswordFile(std::string_view text) {
  constexpr std::size_t kUser = 0, kUid = 2, kHome = 5;
  std::vector<PasswordHome> homes;
  for (const std::string_view line : text::linesOf(text)) {
    if (line.starts_with('#') || line.starts_with('+') || line.starts_with('-')) continue;
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() <= kHome || !fields[kHome].starts_with('/')) continue;
    homes.push_back({std::string(fields[kUser]), text::numberIn<std::uint32_t>(fields[kUid]), std::string(fields[kHome])});
  }
  return homes;
}

}  // namespace start_check
