/*
 * Runs the Linux start check against hosts held in memory and compares its verdict with the
 * expected one for each start folder. A fixture fills a host with password entries, variables,
 * files, folders and links; verdictIn then sets the start on its own copy and asks
 * linuxHostVerdict. An empty Verdict means the start may be swept, a Role says what the folder is,
 * and Undecided says what could not be checked. The later tests go beneath that path and call
 * placeOnChain, NamedFolderList and refusalLine directly with hand-made values.
 */
#include <gtest/gtest.h>

#include "cmd/refusal_line.h"
#include "memory_linux_host.h"
#include "start_check/linux_host_folders.h"
#include "start_check/rule_matching.h"
#include "start_check/start_judgement.h"

namespace start_check {
// What a failing case shows of a verdict.
void PrintTo(const Verdict& verdict, std::ostream* out) { *out << "\"" << reasonOf(verdict) << "\""; }
}  // namespace start_check

namespace {

using start_check::Role;
using linux_texts::StartMount;
using start_check::Undecided;
using start_check::Verdict;

// The entries differ in the ways the cases rely on. The home of me ends in a slash, yet /home/me
// must still match it. bob's home lies deep, which makes /srv/homes/staff a folder of profiles and
// /srv/homes a folder above homes. colord has a low user number and no login shell, and its home
// is still expected to be refused as another user's.
constexpr const char* kPasswords =
    "root:x:0:0:root:/root:/bin/sh\n"
    "me:x:1000:1000::/home/me/:/bin/bash\n"
    "alice:x:1001:1001::/home/alice:/bin/bash\n"
    "bob:x:1002:1002::/srv/homes/staff/bob:/bin/sh\n"
    "carol:x:1003:1003::/net/share/carol:/bin/sh\n"
    "colord:x:101:101::/var/lib/colord:/usr/sbin/nologin\n";

// A machine with a player's home full of what players keep there, other users' homes (one on a
// share that does not answer), drives, libraries and games.
test::MemoryLinuxHost machine() {
  test::MemoryLinuxHost host;
  // The settings file names one folder through $HOME and one outside the home, so the cases for
  // /home/me/Dokumente and /data/dl hold only if the file is read and $HOME is filled in. Each
  // system.reg marks the folder it lies in as a Wine prefix, and config.vdf does the like for a
  // Steam folder in an unusual place.
  host.file("/etc/passwd", kPasswords)
      .file("/home/me/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DOWNLOAD_DIR=\"/data/dl\"\n")
      .file("/home/me/.wine/system.reg", "")
      .file("/home/me/Games/Heroic/Prefixes/default/G/system.reg", "")
      .file("/opt/steam-custom/config/config.vdf", "")
      .variable("HOME", "/home/me")
      .variable("XDG_CACHE_HOME", "/net/share/cache");
  // Mostly the deepest folders are listed, while many cases start at a parent, such as
  // /home/me/Games above /home/me/Games/G. When adding a folder, look at the tests that share this
  // fixture: a new steamapps/common, for example, can turn its parent from a swept folder into a
  // refused library.
  for (const char* folder : {
           "/home/me/Games/G", "/home/me/GOG Games/G", "/home/me/Dokumente/G", "/home/me/Templates", "/data/dl/G",
           "/home/me/.local/share/Steam/userdata/1/2", "/home/me/.local/share/Steam/config",
           "/home/me/.local/share/Steam/steamapps/common/G", "/home/me/.local/share/Trash/files",
           "/home/me/.wine/drive_c/windows/Temp", "/home/me/.wine/drive_c/Program Files/Common Files",
           "/home/me/.wine/drive_c/Program Files/G", "/home/me/.wine/drive_c/users/me/Saved Games/G",
           "/home/me/.wine/drive_c/users/me/Documents/My Games/G", "/home/me/.wine/drive_c/Games/G",
           "/home/me/Games/Heroic/Prefixes/default/G/drive_c/Games/G",
           "/home/me/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/common/G", "/home/me/snap/steam/common/G",
           "/home/alice/Games/G", "/home/alice/Documents", "/srv/homes/staff/bob/Games/G", "/root",
           "/media/me/USB/Games/G", "/run/media/me/USB/G", "/mnt/lib/SteamApps/Common/G", "/mnt/disk/server/steamapps/workshop",
           "/usr/local/games/G", "/usr/share/games/G", "/opt/G", "/var/lib/colord", "/opt/steam-custom/steamapps",
           "/opt/steam-custom/userdata/1", "/etc/ssh", "/var/lib/dpkg/info",
           "/home/me/.wine/dosdevices", "/srv/server/steamapps"}) {
    host.folder(folder);
  }
  // Both carol's home and XDG_CACHE_HOME lie on the share marked far, so a verdict on this machine
  // must be reached without an answer from it. The two links give the tests a second path to the
  // library and to Steam.
  host.link("/home/me/Lib", "/mnt/lib").link("/home/me/.steam/steam", "/home/me/.local/share/Steam").far("/net/share");
  return host;
}

// The host is taken by value, so setting the start changes a copy. A test can therefore ask about
// several starts on one host, as the sudo test does, without one question affecting the next.
Verdict verdictIn(test::MemoryLinuxHost host, const std::string& start, StartMount mount = StartMount::none) {
  host.start(start, mount);
  return start_check::linuxHostVerdict(host);
}

// Many rows are parents of folders that the next test expects to be swept: steamapps/common is
// refused as steamGames, while steamapps/common/G below it gets an empty verdict. A change to a
// rule should be checked against both tables.
TEST(LinuxHostRules, EachFolderThatIsNeverAGamesIsRefusedAsWhatItIs) {
  const std::pair<const char*, Role> cases[] = {
      {"/", Role::fileSystemRoot},
      {"/home", Role::userProfiles},
      {"/home/me", Role::home},
      {"/home/me/Dokumente", Role::personalFolder},  // as user-dirs.dirs names it
      {"/data/dl", Role::personalFolder},
      {"/home/me/Templates", Role::personalFolder},
      {"/home/me/.local/share", Role::applicationData},
      {"/home/me/.local/share/Trash/files", Role::trash},
      {"/home/me/.local/share/Steam", Role::steamFolder},
      {"/home/me/.local/share/Steam/config", Role::steamFolder},
      {"/home/me/.local/share/Steam/userdata", Role::savedGames},
      {"/home/me/.local/share/Steam/userdata/1/2", Role::savedGames},
      {"/home/me/.local/share/Steam/steamapps/common", Role::steamGames},
      {"/home/me/Games", Role::launcherGames},
      {"/home/me/GOG Games", Role::launcherGames},
      {"/home/me/Games/Heroic/Prefixes", Role::launcherGames},
      {"/home/me/.wine", Role::winePrefix},
      {"/home/me/.wine/drive_c", Role::driveRoot},
      {"/home/me/.wine/drive_c/windows", Role::windows},
      {"/home/me/.wine/drive_c/windows/Temp", Role::insideWindows},
      {"/home/me/.wine/drive_c/Program Files", Role::programFiles},
      {"/home/me/.wine/drive_c/Program Files/Common Files", Role::programFiles},
      {"/home/me/.wine/drive_c/users", Role::userProfiles},
      {"/home/me/.wine/drive_c/users/me", Role::otherHome},
      {"/home/me/.wine/drive_c/users/me/Saved Games/G", Role::savedGames},
      {"/home/me/.wine/drive_c/users/me/Documents/My Games/G", Role::savedGames},
      {"/home/me/.wine/drive_c/Games", Role::launcherGames},
      {"/home/me/Games/Heroic/Prefixes/default/G", Role::winePrefix},  // by what it holds
      {"/home/me/.var/app", Role::sandboxedApplication},
      {"/home/me/.var/app/com.valvesoftware.Steam/data", Role::sandboxedApplication},
      {"/home/me/.var/app/com.valvesoftware.Steam/data/Steam", Role::steamLibrary},
      {"/home/me/snap/steam/common", Role::sandboxedApplication},
      {"/mnt/lib", Role::steamLibrary},  // "SteamApps/Common", an older library's spelling
      {"/home/alice", Role::otherHome},
      {"/home/alice/Documents", Role::personalFolder},  // the start lies in her home
      {"/srv/homes/staff/bob", Role::otherHome},
      {"/srv/homes/staff", Role::userProfiles},
      {"/srv/homes", Role::aboveHomes},
      {"/net/share", Role::userProfiles},  // by text alone: the start lies on the share
      {"/net", Role::aboveHomes},
      {"/root", Role::otherHome},
      {"/media/me", Role::removableDrives},
      {"/run/media", Role::removableDrives},
      {"/run/media/me", Role::removableDrives},
      {"/usr/local/games", Role::osFolder},
      {"/usr/local/games/G", Role::systemFolders},  // the package manager's, as all of /usr
      {"/usr/share/games/G", Role::systemFolders},
      {"/mnt/server", Role::mountRoot},  // every folder directly in /mnt
      {"/opt", Role::osFolder},
      {"/var/lib/colord", Role::otherHome},
      {"/opt/steam-custom", Role::steamFolder},  // Steam's own, with no game installed yet
      {"/opt/steam-custom/userdata/1", Role::savedGames},
      {"/etc/ssh", Role::osFolder},  // nothing but the system's lies below /etc
      {"/var/lib/dpkg/info", Role::osFolder},
      {"/home/me/.wine/dosdevices", Role::winePrefix},
  };
  // The machine is built anew for each row, so rows do not depend on their order. The trace names
  // the start, since the failing comparison alone shows only the two verdicts.
  for (const auto& [start, role] : cases) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machine(), start), Verdict(role));
  }
}

// The other half of the rules: a refused folder must not take the games inside it along.
// /mnt/disk/server and /srv/server each hold a steamapps without a common in it and are swept,
// whereas /mnt/lib, whose SteamApps holds Common, is refused as a library in the test before.
TEST(LinuxHostRules, EveryGameBelowThemIsSwept) {
  for (const char* start : {
           "/home/me/Games/G", "/home/me/GOG Games/G", "/home/me/Dokumente/G", "/data/dl/G",
           "/home/me/.local/share/Steam/steamapps/common/G", "/home/me/.wine/drive_c/Program Files/G",
           "/home/me/.wine/drive_c/Games/G", "/home/me/Games/Heroic/Prefixes/default/G/drive_c/Games/G",
           "/home/me/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/common/G", "/home/me/snap/steam/common/G",
           "/home/alice/Games/G", "/srv/homes/staff/bob/Games/G", "/media/me/USB/Games/G", "/run/media/me/USB/G",
           "/mnt/lib/SteamApps/Common/G", "/mnt/disk/server", "/srv/server", "/opt/G"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machine(), start), Verdict());
  }
}

// The machine with what players keep in the areas: hidden folders, Steam's own program,
// launchers' data, the system's trees, programs on PATH.
test::MemoryLinuxHost machineWithAreas() {
  test::MemoryLinuxHost host = machine();
  // XDG_DATA_HOME moves the data folder to /home/me/data, so ~/.local/share is no longer the
  // folder that variable names. That is why lutris below it is expected as hidden under ~/.local,
  // while /home/me/data/app is application data. /opt/tools/bin is known as a folder of programs
  // only through PATH.
  host.variable("PATH", "/usr/bin:bin:/opt/tools/bin:/home/me/.local/bin")
      .variable("XDG_DATA_HOME", "/home/me/data")
      .file("/home/me/.local/share/wineprefixes/p/system.reg", "")
      .file("/mnt/lib/SteamApps/compatdata/1/pfx/system.reg", "")
      .file("/srv/steam/steam.sh", "");
  // Next to most areas stands a game folder inside them, for instance ~/.config/itch/apps/G, so
  // both tests below draw on one machine. No password entry gives /home/w or /var/home/bob as a
  // home; bob's own entry points to /srv/homes/staff/bob. Those cases therefore rest on where the
  // folders lie.
  for (const char* folder : {
           "/home/me/.ssh", "/home/me/bin", "/home/me/.local/bin", "/home/me/.local/share/Steam/ubuntu12_32",
           "/home/me/.local/share/Steam/compatibilitytools.d/GE", "/home/me/.steam/bin32", "/home/me/snap/steam/current",
           "/home/me/snap/steam/123/.local/share", "/home/me/.var/app/com.valvesoftware.Steam/.steam",
           "/home/me/.config/itch/apps/G", "/home/me/.local/share/lutris/runners/wine",
           "/home/me/.local/share/wineprefixes/p/drive_c/Program Files/G", "/home/me/.local/share/wineprefixes/p/drive_c/x",
           "/home/me/Games/Heroic/Prefixes/default", "/home/me/.wine/drive_c/users/me/AppData/Roaming/Studio",
           "/home/me/.wine/drive_c/users/me/AppData/Local/Programs/G", "/mnt/games/Games/G", "/run/media/deck/SD1/Games/G",
           "/var/www/html", "/var/games/nethack", "/run/user/1000", "/tmp/.X11-unix", "/tmp/G", "/var/home/me2/Games/G",
           "/var/mnt/disk/G", "/home/w/x", "/home/alice/.ssh", "/opt/tools/bin/sub", "/srv/steam/ubuntu12_32",
           "/srv/steam/steamapps/common/G", "/run/media/deck/SteamApps/steamapps/common/G",
           "/mnt/steamapps/SteamLibrary/steamapps/common/G", "/mnt/backup/SteamApps/G", "/home/me/steamapps/valheim-server",
           "/home/me/servers/valheim/steamapps", "/home/me/servers/valheim/config", "/home/me/servers/valheim/UserData",
           "/mnt/lib/SteamApps/compatdata/1/pfx/drive_c/Program Files/G", "/mnt/lib/SteamApps/compatdata/1/pfx/drive_c/users",
           "/var/home/bob/x", "/home/me/data/app", "/home/me/.var/app/io.itch.itch/config/itch/apps/G"}) {
    host.folder(folder);
  }
  return host;
}

TEST(LinuxHostRules, AnAreaIsRefusedWithEverythingBelowIt) {
  // Where a verdict carries a text, it names the top of the area and not the start:
  // /home/me/.config/itch/apps is expected with ~/.config, and /home/w/x with /home/w. Rows with a
  // bare Role expect no such text.
  const std::pair<const char*, Verdict> cases[] = {
      {"/home/me/.ssh", {Role::hiddenFolder, "~/.ssh"}},
      {"/home/me/.config/itch", {Role::hiddenFolder, "~/.config"}},
      {"/home/me/.config/itch/apps", {Role::hiddenFolder, "~/.config"}},
      {"/home/me/.local/share/lutris/runners/wine", {Role::hiddenFolder, "~/.local"}},
      {"/home/me/bin", Role::programs},
      {"/home/me/.local/bin", Role::programs},
      {"/opt/tools/bin/sub", Role::programs},  // on PATH
      {"/home/me/.local/share/Steam/ubuntu12_32", Role::steamFolder},
      {"/home/me/.local/share/Steam/compatibilitytools.d/GE", Role::steamFolder},
      {"/home/me/.steam/bin32", {Role::hiddenFolder, "~/.steam"}},
      {"/srv/steam/ubuntu12_32", Role::steamFolder},  // Steam's own, by its program
      {"/home/me/snap/steam/current", Role::sandboxedApplication},
      {"/home/me/snap/steam/123/.local/share", Role::applicationData},  // a sandboxed home is a home
      {"/home/me/.var/app/com.valvesoftware.Steam/.steam", Role::steamFolder},
      {"/home/me/.local/share/wineprefixes/p/drive_c/x", {Role::hiddenFolder, "~/.local"}},
      {"/home/me/Games/Heroic/Prefixes/default", Role::winePrefix},
      {"/home/me/.wine/drive_c/users/me/AppData/Roaming/Studio", Role::applicationData},
      {"/mnt/games/Games", Role::launcherGames},
      {"/run/media/deck/SD1/Games", Role::launcherGames},
      {"/var/www/html", Role::systemFolders},
      {"/var/games/nethack", Role::systemFolders},
      {"/run/user/1000", Role::systemFolders},
      {"/tmp", Role::osFolder},
      {"/tmp/.X11-unix", Role::systemFolders},
      {"/home/w", Role::otherHome},  // no source names its user
      {"/home/w/x", {Role::insideOtherHome, "/home/w"}},
      {"/home/alice/.ssh", {Role::insideOtherHome, "/home/alice"}},
      {"/mnt/lib/SteamApps/compatdata/1/pfx/drive_c/users", Role::userProfiles},
      {"/var/home", Role::userProfiles},  // the homes of an image-based system
      {"/var/home/bob/x", {Role::insideOtherHome, "/var/home/bob"}},  // whether or not a source names bob
      {"/home/me/data/app", Role::applicationData},  // XDG_DATA_HOME, with everything below
      {"/home/me/.var/app/io.itch.itch/config/itch", {Role::hiddenFolder, "~/.var"}},
  };
  for (const auto& [start, verdict] : cases) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machineWithAreas(), start), verdict);
  }
}

// Each area has places where games are installed, and these must win over the area's refusal.
// Under the same prefix user, AppData/Local/Programs/G is swept although AppData/Roaming/Studio is
// refused as application data. The exception covers the game and not the folder that holds it:
// ~/.config/itch/apps itself stays refused.
TEST(LinuxHostRules, TheGameFoldersInsideAnAreaAreSwept) {
  for (const char* start : {
           "/home/me/.config/itch/apps/G", "/home/me/.local/share/wineprefixes/p/drive_c/Program Files/G",
           "/home/me/.wine/drive_c/users/me/AppData/Local/Programs/G", "/home/me/.local/share/Steam/steamapps/common/G",
           "/srv/steam/steamapps/common/G", "/mnt/games/Games/G", "/run/media/deck/SD1/Games/G", "/tmp/G",
           "/var/home/me2/Games/G", "/var/mnt/disk/G", "/home/alice/Games/G",
           "/home/me/.var/app/io.itch.itch/config/itch/apps/G",  // itch sandboxed
           // Named like a library's folders, but no library: a drive's label, a backup, a server.
           "/run/media/deck/SteamApps/steamapps/common/G", "/mnt/steamapps/SteamLibrary/steamapps/common/G",
           "/mnt/backup/SteamApps/G", "/home/me/steamapps/valheim-server", "/home/me/servers/valheim",
           // A game installed through Proton in its prefix.
           "/mnt/lib/SteamApps/compatdata/1/pfx/drive_c/Program Files/G"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machineWithAreas(), start), Verdict());
  }
}

TEST(LinuxHostRules, AStartBehindABindMountIsWhatItIsWhereItLies) {
  // /srv/view shows ~/.ssh, /srv/alice alice's home, /srv/game a game folder.
  const std::pair<const char*, const char*> bound[] = {{"/srv/view/k", "/home/me/.ssh/k"}, {"/srv/alice/docs", "/home/alice/docs"},
                                                       {"/srv/game", "/opt/G"}};
  // Matched to the pairs above by position, so the two arrays must keep the same length and order;
  // the loop takes its bound from the other one. The empty verdict in third place shows that a
  // bind mount by itself is no reason to refuse.
  const Verdict verdicts[] = {{Role::hiddenFolder, "~/.ssh"}, {Role::insideOtherHome, "/home/alice"}, Verdict()};
  for (std::size_t at = 0; at < std::size(bound); ++at) {
    SCOPED_TRACE(bound[at].first);
    test::MemoryLinuxHost host = machine();
    // Both paths are created: the first is the one the start is reached by, the second is where
    // the folder really lies, and behindBind tells the host of the second. Judged by the first
    // alone, /srv/view/k would give no hint of ~/.ssh.
    host.folder(bound[at].first).folder(bound[at].second).behindBind(bound[at].second);
    EXPECT_EQ(verdictIn(host, bound[at].first), verdicts[at]);
  }
}

TEST(LinuxHostRules, AShellsPathThroughALinkNamedSteamappsIsJudgedByIdentity) {
  // ~/steamapps leads to a library's common: the game entered through it is a game.
  test::MemoryLinuxHost host = machine();
  // Read as names only, /home/me/steamapps/G looks like a folder directly inside a steamapps,
  // which is not where games lie. The verdict comes out right only if the link is seen to lead to
  // Common, one level further down.
  host.link("/home/me/steamapps", "/mnt/lib/SteamApps/Common").variable("PWD", "/home/me/steamapps/G");
  EXPECT_EQ(verdictIn(host, "/mnt/lib/SteamApps/Common/G"), Verdict());
}

TEST(LinuxHostRules, LinksAndTheShellsPathLeadWhereTheyLead) {
  // The start is judged as it is on disk, and by the path the shell entered it by.
  test::MemoryLinuxHost host = machine();
  // /home/me/Lib is a link to /mnt/lib, so PWD and the start given below are two paths to one
  // folder, and both must lead to the same verdict.
  host.variable("PWD", "/home/me/Lib/SteamApps/Common");
  EXPECT_EQ(verdictIn(host, "/mnt/lib/SteamApps/Common"), Verdict(Role::steamGames));
  // ~/.steam/steam is a link to where Steam is: its saves are refused wherever that is.
  test::MemoryLinuxHost elsewhere = machine();
  // The fixture already links ~/.steam/steam to Steam in the home. This second link under the same
  // name has to replace the first, or /opt/steam would not be where the link leads.
  elsewhere.link("/home/me/.steam/steam", "/opt/steam").folder("/opt/steam/userdata/1");
  EXPECT_EQ(verdictIn(elsewhere, "/opt/steam"), Verdict(Role::steamFolder));
  EXPECT_EQ(verdictIn(elsewhere, "/opt/steam/userdata/1"), Verdict(Role::savedGames));
}

TEST(LinuxHostRules, AnotherUsersHomeThatIsALinkIsRefusedWhereItLeads) {
  // Entered by the path the link leads to; among many folders of homes, as a large machine has.
  test::MemoryLinuxHost host;
  // The host starts out empty here instead of coming from machine(), so the password list and the
  // one link are nearly all there is to judge by.
  std::string passwords = kPasswords;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    // Each user gets a home in a parent folder of its own: for i = 7 the line is
    // u7:x:27:1::/srv/d7/u:/bin/sh. That gives 100 different folders of homes, where users sharing
    // /home would give one.
    passwords.append("u").append(n).append(":x:2").append(n).append(":1::/srv/d").append(n).append("/u:/bin/sh\n");
  }
  // dave comes last, after the hundred others, so a check that gave up part of the way through the
  // list would miss him.
  passwords += "dave:x:1004:1004::/home/dave:/bin/sh\n";
  host.file("/etc/passwd", passwords).variable("HOME", "/home/me").folder("/data/dave/.ssh").link("/home/dave", "/data/dave");
  host.user(0);
  EXPECT_EQ(verdictIn(host, "/data/dave"), Verdict(Role::otherHome));
  EXPECT_EQ(verdictIn(host, "/data"), Verdict(Role::userProfiles));  // it holds that home
}

// The same folder /game gets two verdicts, and only the kind of mount differs. Being bound does
// not help a folder whose name belongs to the system, as /boot shows, and a whole file system
// mounted at the start is refused as a mount's root.
TEST(LinuxHostRules, ARootBoundIntoTheRootUnderANameOfItsOwnIsAGameHandedIn) {
  test::MemoryLinuxHost host = machine();
  host.folder("/game").folder("/boot");
  EXPECT_EQ(verdictIn(host, "/game", StartMount::boundFolder), Verdict());
  EXPECT_EQ(verdictIn(host, "/game", StartMount::none), Verdict(Role::osFolder));
  EXPECT_EQ(verdictIn(host, "/boot", StartMount::boundFolder), Verdict(Role::osFolder));
  EXPECT_EQ(verdictIn(host, "/media/me/USB", StartMount::fileSystemRoot), Verdict(Role::mountRoot));
}

TEST(LinuxHostRules, UnderSudoThePlayersFoldersAreTheCallers) {
  test::MemoryLinuxHost host = machine();
  // HOME points to root's home, so the way to the caller's folders is the number 1000, which the
  // password list gives to me and thereby to /home/me and its settings. Root's own home is
  // expected as home too, not as another user's.
  host.user(0).variable("HOME", "/root").variable("SUDO_UID", "1000");
  EXPECT_EQ(verdictIn(host, "/home/me"), Verdict(Role::home));
  EXPECT_EQ(verdictIn(host, "/data/dl"), Verdict(Role::personalFolder));
  EXPECT_EQ(verdictIn(host, "/root"), Verdict(Role::home));
  EXPECT_EQ(verdictIn(host, "/home/alice"), Verdict(Role::otherHome));
}

TEST(LinuxHostRules, ThePlayerBehindRootIsTheCallerHoweverRootWasReached) {
  // Three of the sources give a user number and DOAS_USER gives a name, so the password list has
  // to be searched by both. All four must end at /home/me.
  const std::pair<const char*, const char*> ways[] = {
      {"SUDO_UID", "1000"}, {"PKEXEC_UID", "1000"}, {"DOAS_USER", "me"}, {"/proc/self/loginuid", "1000"}};
  for (const auto& [source, value] : ways) {
    SCOPED_TRACE(source);
    test::MemoryLinuxHost host = machine();
    host.user(0).variable("HOME", "/root");
    // The table mixes variables and a file; a source that begins with a slash is a path, and its
    // value becomes the file's content.
    if (source[0] == '/') host.file(source, value);
    else host.variable(source, value);
    EXPECT_EQ(verdictIn(host, "/data/dl"), Verdict(Role::personalFolder));  // only the player's settings name it
    EXPECT_EQ(verdictIn(host, "/home/me"), Verdict(Role::home));
    EXPECT_EQ(verdictIn(host, "/home/alice"), Verdict(Role::otherHome));
  }
  // Nobody logged in: the kernel's "no one" names no player.
  test::MemoryLinuxHost nobody = machine();
  // The number is 2^32 - 1, which is -1 stored in 32 unsigned bits. It matches no password entry,
  // and that must neither refuse the start nor leave it undecided.
  nobody.user(0).variable("HOME", "/root").file("/proc/self/loginuid", "4294967295");
  EXPECT_EQ(verdictIn(nobody, "/data/dl/G"), Verdict());
}

TEST(LinuxHostRules, ACheckThatCannotBeCarriedOutRefuses) {
  test::MemoryLinuxHost unreadable = machine();
  // On the plain machine this start is swept. With the list unreadable the check cannot rule out
  // that the folder is someone's home, so Undecided carries that role together with the path and
  // the system's message.
  unreadable.unreadable("/etc/passwd", "Too many open files");
  EXPECT_EQ(verdictIn(unreadable, "/home/me/Games/G"), Verdict(Undecided{Role::otherHome, "/etc/passwd: Too many open files"}));
  test::MemoryLinuxHost failing = machine();
  // Here the look-ups themselves fail, and the question left open is whether the start is the root
  // of a mount, hence the other role.
  failing.failingLookups("Operation not permitted");
  EXPECT_EQ(verdictIn(failing, "/mnt/lib/SteamApps/Common/G"), Verdict(Undecided{Role::mountRoot, "Operation not permitted"}));
  // What a role says tells more than what could not be checked.
  EXPECT_EQ(verdictIn(failing, "/home/me"), Verdict(Role::home));
  // A look-up that failed though the thing was there (a link that could not be read).
  test::MemoryLinuxHost failedLink = machine();
  failedLink.failedLookup("/home/dave: Input/output error");
  EXPECT_EQ(verdictIn(failedLink, "/data/dave"), Verdict(Undecided{Role::home, "/home/dave: Input/output error"}));
  // Nothing there to read is no failure.
  test::MemoryLinuxHost noPasswords;
  // This host has no /etc/passwd at all. A missing file counts as an empty one, unlike the file
  // above that exists and cannot be read.
  noPasswords.variable("HOME", "/home/me");
  EXPECT_EQ(verdictIn(noPasswords, "/home/me/Games/G"), Verdict());
}

// The chain runs from the start upwards, so index 0 is /home/u/g, 1 is /home/u, 2 is /home and 3
// is the root. The last member holds the path the shell used, /h/u/g, whose steps up are counted
// in the same way.
TEST(RuleMatching, AFolderIsPlacedOnTheChainByIdentityElseByItsTextInPlainForm) {
  start_check::FolderChain chain{{{"/home/u/g", start_check::FolderIdentity{"g"}},
                                  {"/home/u", start_check::FolderIdentity{"u"}},
                                  {"/home", std::nullopt},
                                  {"/", start_check::FolderIdentity{"root"}}},
                                 {"home", "u", "g"},
                                 {"/h/u/g"}};
  using start_check::Anchor;
  const std::vector<start_check::NamedFolder> named = {
      {Anchor::ownHome, "", "/elsewhere/u", start_check::FolderIdentity{"u"}},  // another name, same folder
      {Anchor::otherHome, "", "/home/u", start_check::FolderIdentity{"v"}},     // same text, other folder
      {Anchor::profilesFolder, "", "/home//./", std::nullopt},                  // by text: no identities
      {Anchor::aboveOwnHome, "", "/h/u/", std::nullopt},                        // the shell's path, one up
  };
  const std::vector<start_check::PlacedAnchor> placed = start_check::placeOnChain(chain, named);
  // The last number is the index on the chain. The otherHome entry is missing because both sides
  // have an identity and these differ, so the equal text is not consulted. /home//./ is reduced to
  // /home and lands on 2, and /h/u/ is one step above /h/u/g and so lands on 1. The order of the
  // named folders is kept.
  const std::vector<start_check::PlacedAnchor> expected = {
      {Anchor::ownHome, {}, 1}, {Anchor::profilesFolder, {}, 2}, {Anchor::aboveOwnHome, {}, 1}};
  EXPECT_EQ(placed, expected);
}

TEST(NamedFolders, APathNamedAgainIsLookedUpOnce) {
  // Stands in for the real look-up and records each path it is asked for, so the test can count
  // questions. The identity is built from the path, which shows later whose answer an entry was
  // given.
  struct CountingIdentifier : start_check::FolderIdentifier {
    std::vector<std::string> asked;
    std::optional<start_check::FolderIdentity> identify(const std::string& path) override {
      asked.push_back(path);
      return start_check::FolderIdentity{"id of " + path};
    }
  } identifier;
  using start_check::Anchor;
  start_check::NamedFolderList named(identifier);
  named.add(Anchor::ownHome, std::string("/home/u"));
  named.add(Anchor::aboveOwnHome, std::string("/"));
  named.add(Anchor::systemParent, std::string("/"));
  named.add(Anchor::personalFolder, std::string("/home/u"));
  // Four folders were added under two different paths, so two questions are expected, in the order
  // the paths first came up.
  EXPECT_EQ(identifier.asked, (std::vector<std::string>{"/home/u", "/"}));
  // An ASSERT, because the next line reads the fourth entry and would go past the end of a shorter
  // list. Four entries also show that only the look-up is shared: a path named twice keeps an
  // entry for each anchor.
  ASSERT_EQ(named.folders().size(), 4u);
  EXPECT_EQ(named.folders()[3].identity, start_check::FolderIdentity{"id of /home/u"});
}

TEST(RefusalLine, EachRefusalIsOneLineThatSaysWhy) {
  using start_check::WineStartProblem;
  // The wording is compared to the letter, including the newline at the end. For an undecided
  // verdict the role's words follow "cannot tell whether it is", and the detail comes after a
  // colon.
  const std::pair<Verdict, const char*> cases[] = {
      {Role::fileSystemRoot, "Error: refusing to sweep P: it is the root of the file system\n"},
      {Role::home, "Error: refusing to sweep P: it is your home folder\n"},
      {Role::savedGames, "Error: refusing to sweep P: it is a folder of saved games\n"},
      {WineStartProblem::notWhereTheProcessStands,
       "Error: refusing to sweep P: it is not the folder the program was started in (Wine names another folder)\n"},
      {WineStartProblem::tooLongToEnter,
       "Error: refusing to sweep P: it is a folder whose path is too long for Wine to start a program in\n"},
      {WineStartProblem::lookalike, "Error: refusing to sweep P: it is a folder Wine cannot tell apart from another one (a "
                                    "folder on its path has a sibling whose name ends in one more dot)\n"},
      {WineStartProblem::serverMountsUnknown,
       "Error: refusing to sweep P: it cannot tell which mounts Wine's server sees\n"},
      {Undecided{Role::otherHome, "/etc/passwd: Too many open files"},
       "Error: refusing to sweep P: cannot tell whether it is a user's home folder: /etc/passwd: Too many open files\n"},
  };
  for (const auto& [verdict, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(cmd::refusalLine("P", verdict), expected);
  }
  start_check::Verdict fallback(Role::windows);
  // The flag adds the bracketed explanation and leaves the rest of the line alone, which the two
  // comparisons below show with the same role and path.
  fallback.wineStartsThere = true;
  EXPECT_EQ(cmd::refusalLine("C:\\windows", Role::windows), "Error: refusing to sweep C:\\windows: it is the Windows folder\n");
  EXPECT_EQ(cmd::refusalLine("C:\\windows", fallback),
            "Error: refusing to sweep C:\\windows: it is the Windows folder (Wine starts a program there when it "
            "cannot enter the folder it was started in)\n");
  // Printed as it is, the newline in this name would break the message into two lines. Such a path
  // is put in quotes with the newline written as \n, while the backslash in C:\windows above calls
  // for no quotes.
  EXPECT_EQ(cmd::refusalLine("/home/a\nb", Role::home),
            "Error: refusing to sweep \"/home/a\\nb\": it is your home folder\n");
}

}  // namespace
