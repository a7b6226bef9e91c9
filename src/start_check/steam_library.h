#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace start_check {

// The folder in which a Steam library keeps everything it installs; older libraries spell it
// "SteamApps", so it is matched in any letter case.
inline constexpr std::string_view kSteamappsName = "steamapps";
inline constexpr std::string_view kCommonName = "common";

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

}  // namespace start_check
