#pragma once

#include <string_view>

namespace folders {

// Every folder directly inside one of these belongs to the operating system ("/etc",
// "/usr/bin", "/var/lib", "/opt"); a game lies further down ("/opt/G").
inline constexpr std::string_view kSystemFolderParents[] = {"/", "/usr", "/usr/local", "/var"};

// The system's folders for games: each game has a folder of its own in them.
inline constexpr std::string_view kSystemGameFolders[] = {"/usr/share/games", "/usr/local/games", "/usr/games"};

}  // namespace folders
