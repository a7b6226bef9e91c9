#include "start_check/steam_library.h"

#include "text/ascii_case.h"

namespace start_check {
namespace {

constexpr std::string_view kCommonName = "common";

// The role of the folder that lies depth levels below a steamapps folder whose first name
// below it, on the way there, is next.
std::optional<Role> roleBelowSteamapps(std::size_t depth, std::string_view next) {
  using R = Role;
  if (depth == 0) return R::steamapps;
  const bool inCommon = text::sameInAnyCase(next, kCommonName);
  if (depth == 1) return inCommon ? R::steamGames : R::steamappsInner;
  if (inCommon) return std::nullopt;  // a game's folder, or a folder inside one
  return R::steamappsInner;
}

}  // namespace

std::optional<Role> steamLibraryRole(const std::vector<std::string>& names) {
  std::optional<Role> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!text::sameInAnyCase(names[i], kSteamappsName)) continue;
    const std::size_t depth = names.size() - 1 - i;
    const std::optional<Role> role = roleBelowSteamapps(depth, depth ? names[i + 1] : "");
    if (role && (!found || *role < *found)) found = role;
  }
  return found;
}

}  // namespace start_check
