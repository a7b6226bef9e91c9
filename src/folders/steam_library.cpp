#include "folders/steam_library.h"

#include <algorithm>

namespace folders {
namespace {

constexpr std::string_view kCommonName = "common";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The role of the folder that lies depth levels below a steamapps folder whose first name
// below it, on the way there, is next.
std::optional<platform::FolderRole> roleBelowSteamapps(std::size_t depth, std::string_view next) {
  using platform::FolderRole;
  if (depth == 0) return FolderRole::steamapps;
  const bool inCommon = sameNameAnyCase(next, kCommonName);
  if (depth == 1) return inCommon ? FolderRole::steamGames : FolderRole::steamappsInner;
  if (inCommon) return std::nullopt;  // a game's folder, or a folder inside one
  return FolderRole::steamappsInner;
}

}  // namespace

bool sameNameAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::optional<platform::FolderRole> steamLibraryRole(const std::vector<std::string>& names) {
  std::optional<platform::FolderRole> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!sameNameAnyCase(names[i], kSteamappsName)) continue;
    const std::size_t depth = names.size() - 1 - i;
    const std::optional<platform::FolderRole> role = roleBelowSteamapps(depth, depth ? names[i + 1] : "");
    if (role && (!found || *role < *found)) found = role;
  }
  return found;
}

}  // namespace folders
