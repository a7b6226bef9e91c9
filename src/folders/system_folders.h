#pragma once

#include <algorithm>
#include <string_view>

namespace folders {

// Every folder directly inside one of these belongs to the operating system ("/etc",
// "/usr/bin", "/var/lib", "/opt"); a game lies further down ("/opt/G").
inline constexpr std::string_view kSystemFolderParents[] = {"/", "/usr", "/usr/local", "/var"};

// The names the system's own folders have directly in "/". A folder handed into a container by
// a bind mount ("/game") is not one of the system's, unless it bears one of these names.
inline constexpr std::string_view kSystemFolderNamesInRoot[] = {
    "bin", "boot", "dev",  "efi",  "etc",  "home", "lib", "lib32", "lib64", "libx32", "lost+found", "media",
    "mnt", "opt",  "proc", "root", "run",  "sbin", "snap", "srv",  "sys",   "tmp",    "usr",        "var",
};

inline bool isSystemFolderNameInRoot(std::string_view name) {
  return std::find(std::begin(kSystemFolderNamesInRoot), std::end(kSystemFolderNamesInRoot), name) !=
         std::end(kSystemFolderNamesInRoot);
}

// The system's folders for games: each game has a folder of its own in them.
inline constexpr std::string_view kSystemGameFolders[] = {"/usr/share/games", "/usr/local/games", "/usr/games"};

}  // namespace folders
