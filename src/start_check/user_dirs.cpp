/*
 * Picks folder paths out of shell-style assignment lines. Each line is cut at its first "=", its
 * key looked up in a fixed list, its value unquoted by valueOf and the result turned into a path
 * by folderNamedBy. A line that fails one of these steps is skipped and the scan goes on with the
 * next.
 */
#include "start_check/user_dirs.h"

#include <algorithm>
#include <optional>

#include "text/lexical_path.h"
#include "text/text_lines.h"

namespace start_check {
namespace {

constexpr std::string_view kUserFolderKeys[] = {
    "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR",
    "XDG_MUSIC_DIR",   "XDG_PICTURES_DIR",  "XDG_VIDEOS_DIR",
    "XDG_TEMPLATES_DIR", "XDG_PUBLICSHARE_DIR",
};

// A shell word as the file writes it: in double quotes with "\" before a quote, backslash,
// dollar or backtick, or bare up to the first blank.
std::optional<std::string> valueOf(std::string_view word) {
  // Without a blank, find_first_of gives npos and substr takes the whole rest. An empty word gives
  // an empty value, which folderNamedBy then turns down.
  if (!word.starts_with('"')) return std::string(word.substr(0, word.find_first_of(" \t")));
  std::string value;
  for (std::size_t at = 1; at < word.size(); ++at) {
    if (word[at] == '"') return value;
    // The backslash is dropped and the character after it taken as it is, so an escaped quote does
    // not end the value.
    if (word[at] == '\\' && at + 1 < word.size()) ++at;
    value += word[at];
  }
  return std::nullopt;  // no closing quote
}

std::optional<std::string> folderNamedBy(std::string_view value, std::string_view home) {
  constexpr std::string_view kHome = "$HOME";
  if (value == kHome) return std::string(home);
  // The slash is required right after the variable, so "$HOMES/a" names nothing, while
  // "$HOME/Music" with the home "/home/u" gives "/home/u/Music".
  if (value.starts_with(kHome) && value.substr(kHome.size()).starts_with('/')) {
    return text::joinedPath(home, value.substr(kHome.size() + 1));
  }
  if (value.starts_with('/')) return std::string(value);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> userFoldersIn(std::string_view userDirsText, std::string_view home) {
  std::vector<std::string> found;
  for (std::string_view line : text::linesOf(userDirsText)) {
    // On a line of blanks only the search gives npos; the min turns that into the line's length,
    // as removing more than the view holds is undefined.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The key must match exactly up to the "=", so a commented line or one with a blank before the
    // "=" is passed over.
    if (std::find(std::begin(kUserFolderKeys), std::end(kUserFolderKeys), line.substr(0, equals)) ==
        std::end(kUserFolderKeys)) {
      continue;
    }
    const std::optional<std::string> value = valueOf(line.substr(equals + 1));
    if (!value) continue;
    if (std::optional<std::string> folder = folderNamedBy(*value, home)) found.push_back(std::move(*folder));
  }
  return found;
}

}  // namespace start_check
