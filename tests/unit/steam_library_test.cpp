#include "folders/steam_library.h"

#include <gtest/gtest.h>

namespace {

using platform::FolderRole;

struct Case {
  std::vector<std::string> names;
  std::optional<FolderRole> role;
};

TEST(SteamLibrary, EveryFolderOfSteamappsButAGamesOwnIsNamed) {
  const Case cases[] = {
      {{"D:", "SteamLibrary", "steamapps"}, FolderRole::steamapps},
      {{"D:", "SteamLibrary", "steamapps", "common"}, FolderRole::steamGames},
      {{"D:", "SteamLibrary", "steamapps", "common", "Game"}, std::nullopt},
      {{"D:", "SteamLibrary", "steamapps", "common", "Game", "bin", "x64"}, std::nullopt},
      {{"home", "u", ".local", "share", "Steam", "steamapps", "compatdata"}, FolderRole::steamappsInner},
      {{"home", "u", ".local", "share", "Steam", "steamapps", "compatdata", "440"}, FolderRole::steamappsInner},
      {{"D:", "L", "steamapps", "compatdata", "440", "pfx", "drive_c"}, FolderRole::steamappsInner},
      {{"D:", "L", "steamapps", "workshop", "content", "440", "123"}, FolderRole::steamappsInner},
      {{"D:", "L", "steamapps", "shadercache"}, FolderRole::steamappsInner},
      {{"D:", "L", "steamapps", "downloading", "440"}, FolderRole::steamappsInner},
      // Older libraries, and any other letter case.
      {{"C:", "Program Files (x86)", "Steam", "SteamApps"}, FolderRole::steamapps},
      {{"C:", "Program Files (x86)", "Steam", "SteamApps", "Common"}, FolderRole::steamGames},
      {{"C:", "Steam", "STEAMAPPS", "COMMON", "Game"}, std::nullopt},
      // A steamapps below a game's own folder counts too.
      {{"D:", "L", "steamapps", "common", "Game", "steamapps"}, FolderRole::steamapps},
      {{"D:", "L", "steamapps", "common", "Game", "steamapps", "mods"}, FolderRole::steamappsInner},
      // Names that only look alike, and folders in no library.
      {{"D:", "Games", "steamapps2"}, std::nullopt},
      {{"D:", "Games", "steamapp", "common"}, std::nullopt},
      {{"D:", "Games", "common"}, std::nullopt},
      {{"D:", "L", "steamapps", "commons", "Game"}, FolderRole::steamappsInner},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& name : c.names) shown += "/" + name;
    SCOPED_TRACE(shown);
    EXPECT_EQ(folders::steamLibraryRole(c.names), c.role);
  }
}

}  // namespace
