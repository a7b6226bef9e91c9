#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "start_check/role.h"

namespace start_check {

// What a folder is that the rules below name other folders from: a home, the Windows folder,
// a Wine prefix. Sources name some of them (the homes the password file lists, the registry's
// folders); others are found by what they hold, or lie at a fixed place below another one.
enum class Anchor : unsigned char {
  fileSystemRoot,         // "/"
  systemParent,           // "/", "/usr", "/usr/local", "/var": each folder directly in them is the system's
  systemGames,            // the system's folders for games ("/usr/games")
  systemTree,             // a folder of the system's that holds nothing but the system's ("/etc", "/var/lib")
  removableDrives,        // "/media", "/run/media"
  mountRoot,              // the root of a mounted file system
  profilesFolder,         // the folder that holds the homes ("/home", "C:\Users")
  home,                   // what every home holds, the caller's and the others'
  ownHome,                // the caller's home, from every source
  otherHome,              // another user's home
  aboveOwnHome,           // a folder the caller's home lies below
  personalFolder,         // a personal folder named where it is (user-dirs.dirs, the registry)
  applicationDataFolder,  // a folder of settings and data named where it is (XDG_CONFIG_HOME, ProgramData)
  windowsDataFolder,      // a folder of settings and data Windows records (AppData's, ProgramData), with all below
  steamRoot,              // Steam's own folder, wherever it is installed
  steamInstall,           // a folder that holds Steam's own settings or players' folders beside its steamapps
  steamLibrary,           // a folder that holds a library's steamapps and its common folder
  winePrefix,             // a folder that holds a Wine prefix's registry and drive_c
  windowsFolder,          // the Windows folder
  systemFolder,           // its system folder
  programFiles,           // a Program Files folder
  profile,                // what every Windows profile holds
  ownProfile,             // the caller's profile
  otherProfile,           // another user's profile, the public and default ones among them
  documents,              // the Documents folder, wherever it is recorded
  savedGamesFolder,       // the Saved Games folder, wherever it is recorded
  drive,                  // the root of a drive
  share,                  // the root of a network share
  systemArea,             // a tree of the system's as a whole ("/usr", "/var", "/run")
  openInSystem,           // a folder in such a tree that is not the system's ("/var/home")
  tmpFolder,              // "/tmp"
  mountPoints,            // "/mnt": each folder directly in it is a mount's
  programsOnPath,         // a folder PATH names
  prefixProfiles,         // a Wine prefix's folder of profiles, seen from the Linux host
  prefixProfile,          // a profile in it: the Linux host cannot tell whose
  installedProgram,       // a folder the system records as a program's installation
  programsOwnFolder,      // where a program's own folder lies in a profile (AppData\Local\Studio\Game)
  steamappsOfLibrary,     // a library's steamapps: the nearest above the start that holds common
  gamesOfLibrary,         // the same, placed only for the games it holds (the Linux host tells the rest)
  // A new anchor is a row of kAnchors in folder_rules.cpp too: its letter case and its role.
};

// How far a rule reaches from the folder it names: that folder alone; the folder and every
// folder below it at any depth (an area, which only a game folder inside it opens again); or a
// game's own folder (a library's game), which no area it lies inside reaches, nor what is below.
enum class Reach : unsigned char { folder, area, gameFolder };

// A folder at below from an anchor has role, as far as reach says. below names the folders on
// the way, "/" between them: "" is the anchor itself, "*" any one name, ".*" any name that
// begins with a dot, "**" (last only) any folder further down.
// Written as plain texts, the text first: the table is the larger part of the Windows
// program's data.
struct RoleRule {
  constexpr RoleRule(Anchor from, const char* path, Role given, Reach reaching = Reach::folder)
      : below(path), anchor(from), role(given), reach(reaching) {}
  const char* below;
  Anchor anchor;
  Role role;
  Reach reach;
};

// A game folder an anchor of this kind names counts only where an anchor of the other kind
// lies at it or above it: a record that could open any area opens only a program's own folder.
struct GameFolderCondition {
  Anchor anchor;
  Anchor onlyBelow;
};

// The folder at below from an anchor is an anchor of the derived kind too.
struct DerivedAnchor {
  constexpr DerivedAnchor(Anchor from, const char* path, Anchor to) : below(path), anchor(from), derived(to) {}
  const char* below;
  Anchor anchor;
  Anchor derived;
};

enum class EntryKind { folder, file };

struct Entry {
  std::string_view path;  // below the folder, "/" between names
  EntryKind kind;
};

// A folder that holds every one of entries is an anchor of that kind; the start and the folders
// up to deepest above it are asked.
struct ContentAnchor {
  Anchor anchor;
  std::span<const Entry> entries;
  std::size_t deepest;
};

std::span<const RoleRule> roleRules();
std::span<const GameFolderCondition> gameFolderConditions();
// The role the rules give an anchor's own folder: what a check of it is about.
Role roleOfAnchor(Anchor anchor);
std::span<const DerivedAnchor> derivedAnchors();
std::span<const ContentAnchor> contentAnchors();

// Whether the names below an anchor are matched in any letter case, as Windows and Steam
// match them, or exactly, as Linux does.
bool namesMatchInAnyCase(Anchor anchor);

// The names the system's own folders have directly in "/". A folder handed into a container by
// a bind mount ("/game") is not one of the system's, unless it bears one of these names.
bool isSystemFolderNameInRoot(std::string_view name);

// Whether a folder of this name in "/" holds, of homes, only those of the system's own users
// ("/var/lib/colord", "/usr/games"): no person's home lies there.
bool holdsOnlySystemsOwnHomes(std::string_view nameInRoot);

// The Linux folders a source names as anchors, each with its kind.
struct HostFolder {
  Anchor anchor;
  const char* path;
};
std::span<const HostFolder> linuxSystemFolders();

}  // namespace start_check
