#include "start_check/folder_rules.h"

#include <algorithm>
#include <iterator>

// The policy: every folder a sweep must never start in, by where it lies from an anchor. A new
// rule is one row here and one row in a test table.
namespace start_check {
namespace {

using A = Anchor;
using R = Role;

constexpr RoleRule kRoleRules[] = {
    // The Linux host's own folders.
    {A::fileSystemRoot, "", R::fileSystemRoot},
    {A::systemParent, "*", R::osFolder},
    {A::systemGames, "", R::osFolder},
    {A::systemTree, "", R::osFolder},
    {A::systemTree, "**", R::osFolder},
    {A::removableDrives, "", R::removableDrives},
    {A::removableDrives, "*", R::removableDrives},
    // A drive's folder of games, as a launcher makes it on a drive mounted there.
    {A::removableDrives, "*/Games", R::launcherGames},
    {A::removableDrives, "*/GOG Games", R::launcherGames},
    {A::removableDrives, "*/*/Games", R::launcherGames},
    {A::removableDrives, "*/*/GOG Games", R::launcherGames},
    {A::mountPoints, "*", R::mountRoot},
    {A::mountPoints, "*/Games", R::launcherGames},
    {A::mountPoints, "*/GOG Games", R::launcherGames},
    {A::tmpFolder, "", R::osFolder},
    {A::mountRoot, "", R::mountRoot},
    {A::profilesFolder, "", R::userProfiles},
    {A::profilesFolder, "*", R::otherHome},  // whether or not a source names its user
    {A::prefixProfiles, "", R::userProfiles},
    {A::prefixProfile, "", R::otherHome},
    {A::ownHome, "", R::home},
    {A::otherHome, "", R::otherHome},
    {A::aboveOwnHome, "", R::aboveHome},
    {A::personalFolder, "", R::personalFolder},
    {A::applicationDataFolder, "", R::applicationData},
    {A::windowsDataFolder, "", R::applicationData},
    // What a Linux home holds.
    {A::home, "Desktop", R::personalFolder},
    {A::home, "Documents", R::personalFolder},
    {A::home, "Downloads", R::personalFolder},
    {A::home, "Music", R::personalFolder},
    {A::home, "Pictures", R::personalFolder},
    {A::home, "Videos", R::personalFolder},
    {A::home, "Templates", R::personalFolder},
    {A::home, "Public", R::personalFolder},
    {A::home, ".local", R::applicationData},
    {A::home, ".local/share", R::applicationData},
    {A::home, ".config", R::applicationData},
    {A::home, ".cache", R::applicationData},
    {A::home, ".local/share/Trash", R::trash},
    {A::home, ".local/share/Trash/files", R::trash},
    {A::home, ".steam", R::steamFolder},
    {A::home, ".steam/steam", R::steamFolder},
    {A::home, ".steam/root", R::steamFolder},
    {A::home, ".local/share/Steam", R::steamFolder},
    // Sandboxed packages keep each application's data (Steam's, and its games') in folders of their own.
    {A::home, ".var", R::sandboxedApplication},
    {A::home, ".var/app", R::sandboxedApplication},
    {A::home, ".var/app/*", R::sandboxedApplication},
    {A::home, ".var/app/*/data", R::sandboxedApplication},
    {A::home, ".var/app/*/config", R::sandboxedApplication},
    {A::home, ".var/app/*/cache", R::sandboxedApplication},
    {A::home, ".var/app/*/.local", R::sandboxedApplication},
    {A::home, ".var/app/*/.local/share", R::sandboxedApplication},
    {A::home, "snap", R::sandboxedApplication},
    {A::home, "snap/*", R::sandboxedApplication},
    {A::home, "snap/*/common", R::sandboxedApplication},
    {A::home, "snap/*/*", R::sandboxedApplication},
    {A::home, "Documents/My Games", R::savedGames},
    {A::home, "Documents/My Games/**", R::savedGames},
    // Launchers install each game in a folder of its own in these.
    {A::home, "Games", R::launcherGames},
    {A::home, "GOG Games", R::launcherGames},
    {A::home, "Games/Heroic", R::launcherGames},
    {A::home, "Games/Heroic/Prefixes", R::launcherGames},
    // Steam's own folder keeps the players' saves, settings and logs.
    {A::steamRoot, "userdata", R::savedGames},
    {A::steamRoot, "userdata/**", R::savedGames},
    {A::steamRoot, "config", R::steamFolder},
    {A::steamRoot, "config/**", R::steamFolder},
    {A::steamRoot, "logs", R::steamFolder},
    {A::steamRoot, "logs/**", R::steamFolder},
    {A::steamLibrary, "", R::steamLibrary},
    {A::steamLibrary, "userdata", R::savedGames},
    {A::steamLibrary, "userdata/**", R::savedGames},
    {A::steamInstall, "", R::steamFolder},
    // A library's steamapps and its common, and everything else in steamapps but a game's own
    // folder (saves under compatdata, mods under workshop).
    {A::steamappsOfLibrary, "", R::steamapps},
    {A::steamappsOfLibrary, "common", R::steamGames},
    {A::steamappsOfLibrary, "*", R::steamappsInner, Reach::area},
    {A::winePrefix, "", R::winePrefix},
    {A::winePrefix, "dosdevices", R::winePrefix},
    // Windows, and a Wine prefix's drive_c.
    {A::windowsFolder, "", R::windows},
    {A::windowsFolder, "**", R::insideWindows},
    {A::systemFolder, "", R::system},
    {A::programFiles, "", R::programFiles},
    {A::programFiles, "Common Files", R::programFiles},
    {A::drive, "", R::driveRoot},
    {A::drive, "Games", R::launcherGames},
    {A::drive, "GOG Games", R::launcherGames},
    {A::share, "", R::shareRoot},
    {A::ownProfile, "", R::home},
    {A::otherProfile, "", R::otherHome},
    {A::profile, "Desktop", R::personalFolder},
    {A::profile, "Documents", R::personalFolder},
    {A::profile, "Downloads", R::personalFolder},
    {A::profile, "Music", R::personalFolder},
    {A::profile, "Pictures", R::personalFolder},
    {A::profile, "Videos", R::personalFolder},
    {A::profile, "Saved Games", R::savedGames},
    {A::profile, "Saved Games/**", R::savedGames},
    {A::profile, "AppData", R::applicationData},
    {A::profile, "AppData/Local", R::applicationData},
    {A::profile, "AppData/LocalLow", R::applicationData},
    {A::profile, "AppData/Roaming", R::applicationData},
    {A::profile, "Games", R::launcherGames},
    {A::profile, "GOG Games", R::launcherGames},
    {A::documents, "", R::personalFolder},
    {A::documents, "My Games", R::savedGames},
    {A::documents, "My Games/**", R::savedGames},
    {A::savedGamesFolder, "", R::savedGames},
    {A::savedGamesFolder, "**", R::savedGames},
    // The areas: everything below these folders is what they are, but for the game folders below.
    {A::home, ".*", R::hiddenFolder, Reach::area},
    {A::home, "bin", R::programs, Reach::area},
    {A::home, ".local/bin", R::programs, Reach::area},
    {A::programsOnPath, "", R::programs, Reach::area},
    {A::otherHome, "", R::insideOtherHome, Reach::area},
    {A::otherProfile, "", R::insideOtherHome, Reach::area},
    {A::profilesFolder, "*", R::insideOtherHome, Reach::area},  // the caller's own home lifts it
    {A::systemArea, "", R::systemFolders, Reach::area},
    {A::systemGames, "", R::systemFolders, Reach::area},  // wherever they are bound
    {A::tmpFolder, ".*", R::systemFolders, Reach::area},
    {A::steamRoot, "", R::steamFolder, Reach::area},
    {A::home, "Games/Heroic/Prefixes/*", R::winePrefix, Reach::area},
    {A::profile, "AppData", R::applicationData, Reach::area},
    {A::windowsDataFolder, "", R::applicationData, Reach::area},
    {A::applicationDataFolder, "", R::applicationData, Reach::area},  // as ~/.config is, wherever XDG_* puts it
    {A::documents, "", R::personalFolder, Reach::area},
    // Where games lie inside the areas.
    {A::steamappsOfLibrary, "common/*", R::steamGames, Reach::gameFolder},
    {A::gamesOfLibrary, "common/*", R::steamGames, Reach::gameFolder},
    {A::winePrefix, "drive_c/Program Files/*", R::programFiles, Reach::gameFolder},
    {A::winePrefix, "drive_c/Program Files (x86)/*", R::programFiles, Reach::gameFolder},
    {A::winePrefix, "drive_c/GOG Games/*", R::launcherGames, Reach::gameFolder},
    {A::winePrefix, "drive_c/Games/*", R::launcherGames, Reach::gameFolder},
    {A::home, ".config/itch/apps/*", R::launcherGames, Reach::gameFolder},
    {A::home, ".var/app/*/config/itch/apps/*", R::launcherGames, Reach::gameFolder},  // itch sandboxed
    {A::home, "Games/*", R::launcherGames, Reach::gameFolder},
    {A::home, "GOG Games/*", R::launcherGames, Reach::gameFolder},
    {A::profile, "Games/*", R::launcherGames, Reach::gameFolder},
    {A::profile, "GOG Games/*", R::launcherGames, Reach::gameFolder},
    {A::profile, "AppData/Local/Programs/*", R::applicationData, Reach::gameFolder},
    {A::installedProgram, "", R::applicationData, Reach::gameFolder},
    // Not the system's: the homes and mounts of image-based systems, drives mounted in /run/media.
    {A::openInSystem, "", R::systemFolders, Reach::gameFolder},
    {A::removableDrives, "*", R::removableDrives, Reach::gameFolder},
};

// A record opens only a program's own folder, two levels below AppData\Local at least.
constexpr GameFolderCondition kGameFolderConditions[] = {{A::installedProgram, A::programsOwnFolder}};

constexpr DerivedAnchor kDerivedAnchors[] = {
    // Every home holds what a home holds; every profile what a profile holds.
    {A::ownHome, "", A::home},
    {A::otherHome, "", A::home},
    {A::ownProfile, "", A::profile},
    {A::otherProfile, "", A::profile},
    {A::home, ".wine", A::winePrefix},
    {A::home, ".steam/steam", A::steamRoot},
    {A::home, ".steam/root", A::steamRoot},
    {A::home, ".local/share/Steam", A::steamRoot},
    {A::steamInstall, "", A::steamRoot},
    {A::programFiles, "Steam", A::steamRoot},
    // A sandboxed application's home is a home; so is any folder directly in a folder of homes.
    {A::home, ".var/app/*", A::home},
    {A::home, "snap/*/*", A::home},
    {A::profilesFolder, "*", A::home},
    // Launchers' folders of prefixes.
    {A::home, "Games/Heroic/Prefixes/*", A::winePrefix},
    {A::home, ".local/share/wineprefixes/*", A::winePrefix},
    {A::home, ".local/share/bottles/bottles/*", A::winePrefix},
    {A::winePrefix, "drive_c", A::drive},
    {A::winePrefix, "drive_c/windows", A::windowsFolder},
    {A::winePrefix, "drive_c/Program Files", A::programFiles},
    {A::winePrefix, "drive_c/Program Files (x86)", A::programFiles},
    {A::winePrefix, "drive_c/ProgramData", A::windowsDataFolder},
    // Whose each profile is the Linux host cannot tell: the Windows program's own system tells.
    {A::winePrefix, "drive_c/users", A::prefixProfiles},
    {A::winePrefix, "drive_c/users/*", A::prefixProfile},
    {A::prefixProfile, "", A::profile},
    {A::profile, "Documents", A::documents},
    {A::profile, "AppData/Local/*/*", A::programsOwnFolder},
};

// Each anchor's properties, one row each in the order of the enum: whether the names below it
// match in any letter case, as Windows and Steam match them, or exactly, as Linux does; and the
// role a check of its own folder is about.
enum class Case : unsigned char { exact, any };
struct AnchorProperties {
  Anchor anchor;
  Case names;
  Role role;
};

constexpr AnchorProperties kAnchors[] = {
    {A::fileSystemRoot, Case::exact, R::fileSystemRoot},
    {A::systemParent, Case::exact, R::osFolder},
    {A::systemGames, Case::exact, R::osFolder},
    {A::systemTree, Case::exact, R::osFolder},
    {A::removableDrives, Case::any, R::removableDrives},  // a drive's Games in any case
    {A::mountRoot, Case::exact, R::mountRoot},
    {A::profilesFolder, Case::exact, R::userProfiles},
    {A::home, Case::exact, R::home},
    {A::ownHome, Case::exact, R::home},
    {A::otherHome, Case::exact, R::otherHome},
    {A::aboveOwnHome, Case::exact, R::aboveHome},
    {A::personalFolder, Case::exact, R::personalFolder},
    {A::applicationDataFolder, Case::exact, R::applicationData},
    {A::windowsDataFolder, Case::any, R::applicationData},
    {A::steamRoot, Case::any, R::steamFolder},
    {A::steamInstall, Case::any, R::steamFolder},
    {A::steamLibrary, Case::any, R::steamLibrary},
    {A::winePrefix, Case::any, R::winePrefix},
    {A::windowsFolder, Case::any, R::windows},
    {A::systemFolder, Case::any, R::system},
    {A::programFiles, Case::any, R::programFiles},
    {A::profile, Case::any, R::home},
    {A::ownProfile, Case::any, R::home},
    {A::otherProfile, Case::any, R::otherHome},
    {A::documents, Case::any, R::personalFolder},
    {A::savedGamesFolder, Case::any, R::savedGames},
    {A::drive, Case::any, R::driveRoot},
    {A::share, Case::any, R::shareRoot},
    {A::systemArea, Case::exact, R::systemFolders},
    {A::openInSystem, Case::exact, R::osFolder},
    {A::tmpFolder, Case::exact, R::osFolder},
    {A::mountPoints, Case::any, R::mountRoot},  // a mount's Games in any case
    {A::programsOnPath, Case::exact, R::programs},
    {A::prefixProfiles, Case::any, R::userProfiles},
    {A::prefixProfile, Case::any, R::otherHome},
    {A::installedProgram, Case::any, R::applicationData},
    {A::programsOwnFolder, Case::any, R::applicationData},
    {A::steamappsOfLibrary, Case::any, R::steamapps},  // older libraries spell it "SteamApps"
    {A::gamesOfLibrary, Case::any, R::steamapps},
};

constexpr bool listsEveryAnchorInOrder() {
  for (std::size_t at = 0; at < std::size(kAnchors); ++at) {
    if (kAnchors[at].anchor != static_cast<Anchor>(at)) return false;
  }
  return std::size(kAnchors) == static_cast<std::size_t>(A::gamesOfLibrary) + 1;
}
static_assert(listsEveryAnchorInOrder(), "every anchor has a row of its properties, in the order of the enum");

// Written as older libraries spell it; matched in any letter case.
constexpr Entry kSteamLibraryEntries[] = {{"SteamApps/Common", EntryKind::folder}};
// Steam's own folder is told by Steam's own marks: its program, its list of libraries, its
// settings file. A dedicated server's config or userdata beside its steamapps is none of them.
constexpr Entry kSteamProgramEntries[] = {{"steam.sh", EntryKind::file}, {"ubuntu12_32", EntryKind::folder}};
constexpr Entry kSteamWindowsProgramEntries[] = {{"steam.exe", EntryKind::file}, {"steamclient.dll", EntryKind::file}};
constexpr Entry kSteamLibraryListEntries[] = {{"SteamApps/libraryfolders.vdf", EntryKind::file}};
constexpr Entry kSteamSettingsEntries[] = {{"config/config.vdf", EntryKind::file}};
constexpr Entry kWinePrefixEntries[] = {{"system.reg", EntryKind::file}, {"drive_c", EntryKind::folder}};

// No rule names a folder that far below a library or a prefix but the Windows folder's
// everything below, and no Windows folder nests that deep: the folders higher up are not asked.
constexpr std::size_t kDeepestRuleBelow = 32;

constexpr ContentAnchor kContentAnchors[] = {
    {A::steamLibrary, kSteamLibraryEntries, kDeepestRuleBelow},
    {A::steamInstall, kSteamProgramEntries, kDeepestRuleBelow},
    {A::steamInstall, kSteamWindowsProgramEntries, kDeepestRuleBelow},
    {A::steamInstall, kSteamLibraryListEntries, kDeepestRuleBelow},
    {A::steamInstall, kSteamSettingsEntries, kDeepestRuleBelow},
    {A::winePrefix, kWinePrefixEntries, kDeepestRuleBelow},
};

// The folders the system makes directly in "/", each with whether it holds only what the system
// keeps for itself: of homes, only those of its own users.
struct RootFolderName {
  const char* name;
  bool systemsOwn;
};

constexpr RootFolderName kRootFolderNames[] = {
    {"bin", true},         {"boot", true},        {"dev", true},         {"efi", true},         {"etc", true},
    {"home", false},       {"lib", true},         {"lib32", true},       {"lib64", true},       {"libx32", true},
    {"lost+found", false}, {"media", false},      {"mnt", false},        {"opt", false},        {"proc", true},
    {"root", false},       {"run", true},         {"sbin", true},        {"snap", false},       {"srv", false},
    {"sys", true},         {"tmp", false},        {"usr", true},         {"var", true},
};

const RootFolderName* rootFolderNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kRootFolderNames), std::end(kRootFolderNames),
                                  [&](const RootFolderName& folder) { return folder.name == name; });
  return found == std::end(kRootFolderNames) ? nullptr : found;
}

constexpr HostFolder kLinuxSystemFolders[] = {
    {A::fileSystemRoot, "/"},
    {A::systemParent, "/"},
    {A::systemParent, "/usr"},
    {A::systemParent, "/usr/local"},
    {A::systemParent, "/var"},
    {A::systemGames, "/usr/share/games"},
    {A::systemGames, "/usr/local/games"},
    {A::systemGames, "/usr/games"},
    // Nothing but the system's lies below these: a sweep there as root would take its settings
    // ("/etc/ssh"), its boot files, its libraries and its packages' records.
    {A::systemTree, "/etc"},
    {A::systemTree, "/boot"},
    {A::systemTree, "/dev"},
    {A::systemTree, "/proc"},
    {A::systemTree, "/sys"},
    {A::systemTree, "/bin"},
    {A::systemTree, "/sbin"},
    {A::systemTree, "/lib"},
    {A::systemTree, "/lib32"},
    {A::systemTree, "/lib64"},
    {A::systemTree, "/libx32"},
    {A::systemTree, "/usr/bin"},
    {A::systemTree, "/usr/sbin"},
    {A::systemTree, "/usr/lib"},
    {A::systemTree, "/usr/lib32"},
    {A::systemTree, "/usr/lib64"},
    {A::systemTree, "/usr/libx32"},
    {A::systemTree, "/usr/libexec"},
    {A::systemTree, "/usr/include"},
    {A::systemTree, "/var/lib"},
    {A::systemTree, "/var/log"},
    {A::systemTree, "/var/cache"},
    {A::systemTree, "/var/spool"},
    {A::removableDrives, "/media"},
    {A::removableDrives, "/run/media"},
    {A::mountPoints, "/mnt"},
    {A::tmpFolder, "/tmp"},
    // The system's trees as a whole, but the homes and mounts of image-based systems in /var.
    {A::systemArea, "/usr"},
    {A::systemArea, "/etc"},
    {A::systemArea, "/var"},
    {A::systemArea, "/boot"},
    {A::systemArea, "/run"},
    {A::systemArea, "/proc"},
    {A::systemArea, "/sys"},
    {A::systemArea, "/dev"},
    {A::openInSystem, "/var/home"},
    {A::openInSystem, "/var/mnt"},
    {A::profilesFolder, "/home"},
    {A::profilesFolder, "/var/home"},  // where image-based systems keep the homes ("/home" leads there)
    {A::otherHome, "/root"},
};

}  // namespace

std::span<const RoleRule> roleRules() { return kRoleRules; }
Role roleOfAnchor(Anchor anchor) { return kAnchors[static_cast<std::size_t>(anchor)].role; }

std::span<const GameFolderCondition> gameFolderConditions() { return kGameFolderConditions; }
std::span<const DerivedAnchor> derivedAnchors() { return kDerivedAnchors; }
std::span<const ContentAnchor> contentAnchors() { return kContentAnchors; }
std::span<const HostFolder> linuxSystemFolders() { return kLinuxSystemFolders; }

bool namesMatchInAnyCase(Anchor anchor) { return kAnchors[static_cast<std::size_t>(anchor)].names == Case::any; }

bool isSystemFolderNameInRoot(std::string_view name) { return rootFolderNamed(name) != nullptr; }

bool holdsOnlySystemsOwnHomes(std::string_view nameInRoot) {
  const RootFolderName* folder = rootFolderNamed(nameInRoot);
  return folder && folder->systemsOwn;
}

}  // namespace start_check
