#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "start_check/role.h"

namespace start_check {

// The folder in which a Steam library keeps everything it installs; older libraries spell it
// "SteamApps", so it is matched in any letter case.
inline constexpr std::string_view kSteamappsName = "steamapps";

// What a folder is to a Steam library, from the names of the folders on its path, the top one
// first: a library's steamapps folder, its common folder that holds every game, or another
// folder inside steamapps but outside a game's own folder (saves under compatdata, mods under
// workshop). None for a game's folder in common and everything below it, and for a folder in
// no library at all. Every steamapps on the path counts, so a game that ships a folder of that
// name is judged by it too.
std::optional<Role> steamLibraryRole(const std::vector<std::string>& names);

}  // namespace start_check
