#include "start_check/steam_library.h"

#include "text/ascii_case.h"

namespace start_check {

SteamPlace steamPlace(std::size_t depth, std::string_view next) {
  if (depth == 0) return {Role::steamapps, std::nullopt, std::nullopt};
  const bool inCommon = text::sameInAnyCase(next, kCommonName);
  if (depth == 1 && inCommon) return {Role::steamGames, std::nullopt, std::nullopt};
  if (inCommon) return {std::nullopt, std::nullopt, depth - 2};  // a game's folder, or a folder inside one
  return {Role::steamappsInner, depth - 1, std::nullopt};
}

bool isSteamappsName(std::string_view name) { return text::sameInAnyCase(name, kSteamappsName); }

std::optional<Role> steamLibraryRole(const std::vector<std::string>& names) {
  const std::optional<std::size_t> at = nearestLibrary(names, [](std::size_t) { return true; });
  if (!at) return std::nullopt;
  const std::size_t depth = names.size() - 1 - *at;
  return steamPlace(depth, depth ? names[*at + 1] : "").role;
}

}  // namespace start_check
