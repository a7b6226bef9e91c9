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

// The home as a shell writes it: "$HOME" or "${HOME}".
constexpr std::string_view kHomeSpellings[] = {"$HOME", "${HOME}"};

std::optional<std::string> folderNamedBy(std::string_view value, std::string_view home) {
  for (const std::string_view spelled : kHomeSpellings) {
    if (value == spelled) return std::string(home);
    if (value.starts_with(spelled) && value.substr(spelled.size()).starts_with('/')) {
      return text::joinedPath(home, value.substr(spelled.size() + 1));
    }
  }
  if (value.starts_with('/')) return std::string(value);
  return std::nullopt;
}

// A line as a shell reads it: blanks, and an "export" before the name, left out.
std::string_view assignmentIn(std::string_view line) {
  constexpr std::string_view kExport = "export";
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  if (line.starts_with(kExport) && line.size() > kExport.size() && (line[kExport.size()] == ' ' || line[kExport.size()] == '\t')) {
    line.remove_prefix(kExport.size());
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  }
  return line;
}

}  // namespace

std::vector<std::string> userFoldersIn(std::string_view userDirsText, std::string_view home) {
  std::vector<std::string> found;
  for (std::string_view line : text::linesOf(userDirsText)) {
    line = assignmentIn(line);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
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
