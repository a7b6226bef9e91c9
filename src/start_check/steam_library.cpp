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

std::optional<std::size_t> nearestLibrary(const std::vector<std::string>& names,
                                          const std::function<bool(std::size_t)>& isLibrary) {
  for (std::size_t i = names.size(); i-- > 0;) {
    if (text::sameInAnyCase(names[i], kSteamappsName) && isLibrary(i)) return i;
  }
  return std::nullopt;
}

std::optional<Role> steamLibraryRole(const std::vector<std::string>& names) {
  const std::optional<std::size_t> at = nearestLibrary(names, [](std::size_t) { return true; });
  if (!at) return std::nullopt;
  const std::size_t depth = names.size() - 1 - *at;
  return steamPlace(depth, depth ? names[*at + 1] : "").role;
}

}  // namespace start_check
