/*
 * Lists the few spellings to try for a name where letter case does not count, and the paths they
 * give for an entry.
 */
#include "start_check/spellings.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace start_check {

std::vector<std::string> spellingsOf(std::string_view name, bool anyCase) {
  std::vector<std::string> spellings{std::string(name)};
  if (!anyCase) return spellings;
  std::string lower(name), upper(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), text::lowerAscii);
  std::transform(upper.begin(), upper.end(), upper.begin(), text::upperAscii);
  std::string capital = lower;
  if (!capital.empty()) capital[0] = text::upperAscii(capital[0]);
  // "SteamApps" gives itself, steamapps, STEAMAPPS and Steamapps. Duplicates are dropped because
  // spellings multiply along a path: three for each of two names make nine paths.
  for (const std::string& spelling : {lower, upper, capital}) {
    if (std::find(spellings.begin(), spellings.end(), spelling) == spellings.end()) spellings.push_back(spelling);
  }
  return spellings;
}

std::vector<std::string> pathsOfEntry(const std::string& folder, const Entry& entry, bool anyCase) {
  const auto spell = [&](const std::string&, std::string_view name) {
    return Answer<std::vector<std::string>>::of(spellingsOf(name, anyCase));
  };
  // The lambda selects the template, not this overload again. It always has an answer, so there is
  // a value to dereference.
  return *pathsOfEntry(folder, entry, spell).value();
}

}  // namespace start_check
