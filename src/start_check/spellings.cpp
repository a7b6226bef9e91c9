#include "start_check/spellings.h"

#include <algorithm>


namespace start_check {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::vector<std::string> spellingsOf(std::string_view name, bool anyCase) {
  std::vector<std::string> spellings{std::string(name)};
  if (!anyCase) return spellings;
  std::string lower(name), upper(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
  std::transform(upper.begin(), upper.end(), upper.begin(), upperAscii);
  std::string capital = lower;
  if (!capital.empty()) capital[0] = upperAscii(capital[0]);
  for (const std::string& spelling : {lower, upper, capital}) {
    if (std::find(spellings.begin(), spellings.end(), spelling) == spellings.end()) spellings.push_back(spelling);
  }
  return spellings;
}

std::vector<std::string> pathsOfEntry(const std::string& folder, const Entry& entry, bool anyCase) {
  const auto spell = [&](const std::string&, std::string_view name) {
    return Answer<std::vector<std::string>>::of(spellingsOf(name, anyCase));
  };
  return *pathsOfEntry(folder, entry, spell).value();
}

}  // namespace start_check
