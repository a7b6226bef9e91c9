/*
 * Checks how a folder, given as the list of names from the root or drive down to it, is placed
 * within a Steam library. One table pairs such lists with the expected role, or with none, and one
 * loop puts each to steamLibraryRole. The answer hangs on the last steamapps in the list and on
 * what comes after it.
 */
#include "start_check/steam_library.h"

#include <gtest/gtest.h>

namespace {

using Role = start_check::Role;

// No role stands for a game's own folder, a folder in no library, or an empty list.
struct Case {
  std::vector<std::string> names;
  std::optional<Role> role;
};

// With nothing after steamapps the role is steamapps; with "common" alone it is steamGames; with
// "common" and more there is none; anything else is steamappsInner. In
// steamapps/common/Game/steamapps/mods the second steamapps decides, so "mods" is steamappsInner
// although it lies within a game.
TEST(SteamLibrary, EveryFolderOfSteamappsButAGamesOwnIsNamed) {
  const Case cases[] = {
      {{"D:", "SteamLibrary", "steamapps"}, Role::steamapps},
      {{"D:", "SteamLibrary", "steamapps", "common"}, Role::steamGames},
      {{"D:", "SteamLibrary", "steamapps", "common", "Game"}, std::nullopt},
      {{"D:", "SteamLibrary", "steamapps", "common", "Game", "bin", "x64"}, std::nullopt},
      {{"home", "u", ".local", "share", "Steam", "steamapps", "compatdata"}, Role::steamappsInner},
      {{"home", "u", ".local", "share", "Steam", "steamapps", "compatdata", "440"}, Role::steamappsInner},
      {{"D:", "L", "steamapps", "compatdata", "440", "pfx", "drive_c"}, Role::steamappsInner},
      {{"D:", "L", "steamapps", "workshop", "content", "440", "123"}, Role::steamappsInner},
      {{"D:", "L", "steamapps", "shadercache"}, Role::steamappsInner},
      {{"D:", "L", "steamapps", "downloading", "440"}, Role::steamappsInner},
      // Older libraries, and any other letter case.
      {{"C:", "Program Files (x86)", "Steam", "SteamApps"}, Role::steamapps},
      {{"C:", "Program Files (x86)", "Steam", "SteamApps", "Common"}, Role::steamGames},
      {{"C:", "Steam", "STEAMAPPS", "COMMON", "Game"}, std::nullopt},
      // A steamapps below a game's own folder counts too.
      {{"D:", "L", "steamapps", "common", "Game", "steamapps"}, Role::steamapps},
      {{"D:", "L", "steamapps", "common", "Game", "steamapps", "mods"}, Role::steamappsInner},
      // Names that only look alike, and folders in no library.
      {{"D:", "Games", "steamapps2"}, std::nullopt},
      {{"D:", "Games", "steamapp", "common"}, std::nullopt},
      {{"D:", "Games", "common"}, std::nullopt},
      {{"D:", "L", "steamapps", "commons", "Game"}, Role::steamappsInner},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& name : c.names) shown += "/" + name;
    SCOPED_TRACE(shown);
    EXPECT_EQ(start_check::steamLibraryRole(c.names), c.role);
  }
}

}  // namespace
