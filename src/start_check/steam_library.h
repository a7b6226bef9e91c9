#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "start_check/role.h"

namespace start_check {

// The folder in which a Steam library keeps everything it installs; older libraries spell it
// "SteamApps", so it is matched in any letter case.
inline constexpr std::string_view kSteamappsName = "steamapps";
inline constexpr std::string_view kCommonName = "common";

// What a Steam library makes of the start, from where it lies below the library's steamapps:
// depth levels below it, next the first name on the way. A role for steamapps and its common;
// for any other folder inside steamapps an area from the folder directly in steamapps down
// (saves under compatdata, mods under workshop), which only a game folder inside it (a
// prefix's Program Files under compatdata) opens; for a game's own folder in common, that
// folder's place as a game folder. Places count levels above the start (0 is the start).
struct SteamPlace {
  std::optional<Role> role;
  std::optional<std::size_t> areaAt;
  std::optional<std::size_t> gameAt;
};
SteamPlace steamPlace(std::size_t depth, std::string_view next);

bool isSteamappsName(std::string_view name);

// The index in names of the nearest steamapps above the start that isLibrary says holds a
// common folder (a folder only named so, a backup copy, a server's own, does not); none when
// no such folder is on the path.
template <typename IsLibrary>
std::optional<std::size_t> nearestLibrary(const std::vector<std::string>& names, IsLibrary isLibrary) {
  for (std::size_t i = names.size(); i-- > 0;) {
    if (isSteamappsName(names[i]) && isLibrary(i)) return i;
  }
  return std::nullopt;
}

// The role of the start from the names of its path alone, every steamapps taken to hold a
// common folder: a library's steamapps, its common, or a folder inside steamapps outside a
// game's own; none for a game's folder and below it, and for a folder in no library.
std::optional<Role> steamLibraryRole(const std::vector<std::string>& names);

}  // namespace start_check
