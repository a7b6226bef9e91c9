#include <gtest/gtest.h>

#include "start_check/rule_matching.h"
#include "start_check/verdict.h"

namespace {

using Role = start_check::Role;

// Every steamapps on the path holds a common folder: the role comes from the names alone.
struct EveryFolderHoldsAll : start_check::FolderContents {
  start_check::Answer<bool> holds(const std::string&, std::span<const start_check::Entry>, bool) override {
    return start_check::Answer<bool>::of(true);
  }
};

// The role the Steam library's rows give a start at the path of names, nothing else named.
std::optional<Role> steamLibraryRole(const std::vector<std::string>& names) {
  start_check::FolderChain chain;
  chain.names = names;
  std::vector<std::string> paths{"/"};
  for (const std::string& name : names) paths.push_back(paths.back() == "/" ? "/" + name : paths.back() + "/" + name);
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) chain.folders.push_back({*path, std::nullopt});
  EveryFolderHoldsAll contents;
  std::optional<start_check::Undecided> undone;
  const std::optional<start_check::Finding> found = start_check::findingOfStart(chain, {}, "/", {&contents, nullptr}, undone);
  return found ? std::optional(found->role) : std::nullopt;
}

// No role stands for a game's own folder, a folder in no library, or an empty list.
struct Case {
  std::vector<std::string> names;
  std::optional<Role> role;
};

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
    EXPECT_EQ(steamLibraryRole(c.names), c.role);
  }
}

}  // namespace
