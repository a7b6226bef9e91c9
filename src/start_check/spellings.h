#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "start_check/answer.h"
#include "start_check/folder_rules.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace start_check {

// The spellings a name is looked for in where any letter case counts: as written, and in the
// cases Steam has written its folders in ("steamapps", "SteamApps", "STEAMAPPS", "Common").
// Where letter case counts, the name as written alone.
std::vector<std::string> spellingsOf(std::string_view name, bool anyCase);

// The Linux paths an entry below folder is looked for at, each of its names in each spelling
// spell gives for it in the folder reached so far (spell(folder, name) answers the spellings);
// not known when spell cannot tell.
template <typename Spell>
Answer<std::vector<std::string>> pathsOfEntry(const std::string& folder, const Entry& entry, Spell spell) {
  std::vector<std::string> paths{folder};
  for (const std::string& name : text::namesSeparatedBy(entry.path, "/")) {
    std::vector<std::string> longer;
    for (const std::string& path : paths) {
      const Answer<std::vector<std::string>> spellings = spell(path, name);
      if (!spellings.known()) return spellings;
      for (const std::string& spelling : *spellings.value()) longer.push_back(text::joinedPath(path, spelling));
    }
    paths = std::move(longer);
  }
  return Answer<std::vector<std::string>>::of(std::move(paths));
}

// The same, in the spellings spellingsOf gives.
std::vector<std::string> pathsOfEntry(const std::string& folder, const Entry& entry, bool anyCase);

}  // namespace start_check
