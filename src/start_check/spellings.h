#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "start_check/folder_rules.h"

namespace start_check {

// The spellings a name is looked for in where any letter case counts: as written, and in the
// cases Steam has written its folders in ("steamapps", "SteamApps", "STEAMAPPS", "Common").
// Where letter case counts, the name as written alone.
std::vector<std::string> spellingsOf(std::string_view name, bool anyCase);

// The Linux paths an entry below folder is looked for at, each of its names in each spelling.
std::vector<std::string> pathsOfEntry(const std::string& folder, const Entry& entry, bool anyCase);

}  // namespace start_check
