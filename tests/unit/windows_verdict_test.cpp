// The Windows rows of the policy, judged on an in-memory Windows system: what the Windows
// program's own system makes of a start (windowsVerdict), apart from the Linux host's rows.
#include <gtest/gtest.h>

#include "memory_windows_system.h"
#include "start_check/start_judgement.h"

namespace {

using start_check::Anchor;
using start_check::Role;
using start_check::Verdict;
using start_check::WineStartProblem;

// A machine as the system records it: its Windows folder, Program Files, the caller's profile
// and others, ProgramData, with a Steam library on another drive and games in them.
test::MemoryWindowsSystem machine() {
  test::MemoryWindowsSystem windows;
  windows.recorded(Anchor::windowsFolder, "C:\\Windows")
      .recorded(Anchor::systemFolder, "C:\\Windows\\System32")
      .recorded(Anchor::programFiles, "C:\\Program Files")
      .recorded(Anchor::programFiles, "C:\\Program Files (x86)")
      .recorded(Anchor::profilesFolder, "C:\\Users")
      .recorded(Anchor::windowsDataFolder, "C:\\ProgramData")
      .otherProfile("C:\\Users\\Public")
      .otherProfile("C:\\Users\\alice")
      .ownProfile("C:\\Users\\me")
      .profileNamed("E:\\Staff\\Homes\\me");  // the environment's, listed or not
  for (const char* folder : {
           "C:\\Windows\\Temp", "C:\\Program Files\\Common Files", "C:\\Program Files\\G", "C:\\Program Files (x86)\\G",
           "C:\\Users\\me\\AppData\\Local\\G", "C:\\Users\\me\\AppData\\Local\\Programs\\G",
           "C:\\Users\\me\\Documents\\My Games\\G", "C:\\Users\\me\\Documents\\Studio\\G", "C:\\ProgramData\\Studio",
           "C:\\Users\\other\\G", "C:\\Users\\alice\\AppData\\Roaming\\Studio", "C:\\Users\\me\\Saved Games\\G",
           "C:\\Users\\me\\Desktop\\G", "C:\\Users\\alice\\Games\\G", "C:\\Games\\G", "D:\\SteamLibrary\\steamapps\\common\\G\\bin",
           "D:\\SteamLibrary\\steamapps\\downloading", "D:\\Old\\SteamApps\\Common\\G",
           "C:\\Program Files (x86)\\Steam\\steamapps\\common\\G", "C:\\Program Files (x86)\\Steam\\config"}) {
    windows.folder(folder);
  }
  return windows;
}

Verdict verdictIn(test::MemoryWindowsSystem windows, const std::string& start) {
  windows.start(start);
  return start_check::windowsVerdict(windows);
}

TEST(WindowsRules, EachFolderThatIsNeverAGamesIsRefusedAsWhatItIs) {
  const std::pair<const char*, Role> cases[] = {
      {"C:\\", Role::driveRoot},
      {"D:\\", Role::driveRoot},
      {"C:\\Windows", Role::windows},
      {"C:\\Windows\\Temp", Role::insideWindows},
      {"C:\\Windows\\System32", Role::system},
      {"c:\\windows\\system32", Role::system},  // in any letter case
      {"C:\\Program Files", Role::programFiles},
      {"C:\\Program Files\\Common Files", Role::programFiles},
      {"C:\\Program Files (x86)", Role::programFiles},
      {"C:\\ProgramData", Role::applicationData},
      {"C:\\Users", Role::userProfiles},
      {"C:\\Users\\me", Role::home},
      {"E:\\Staff\\Homes\\me", Role::home},
      {"E:\\Staff\\Homes", Role::aboveHome},  // above the caller's profile
      {"E:\\Staff", Role::aboveHome},
      {"C:\\Users\\Public", Role::otherHome},
      {"C:\\Users\\alice", Role::otherHome},
      {"C:\\Users\\alice\\Games", Role::launcherGames},  // what every profile holds
      {"C:\\Users\\me\\AppData", Role::applicationData},
      {"C:\\Users\\me\\AppData\\Local", Role::applicationData},
      {"C:\\Users\\me\\Documents", Role::personalFolder},
      {"C:\\Users\\me\\Documents\\My Games\\G", Role::savedGames},
      {"C:\\Users\\me\\Saved Games\\G", Role::savedGames},
      {"C:\\Users\\me\\Desktop", Role::personalFolder},
      {"C:\\Games", Role::launcherGames},
      {"D:\\SteamLibrary", Role::steamLibrary},  // by what it holds
      {"D:\\SteamLibrary\\steamapps", Role::steamapps},
      {"D:\\SteamLibrary\\steamapps\\downloading", Role::steamappsInner},
      {"D:\\SteamLibrary\\steamapps\\common", Role::steamGames},
      {"D:\\Old", Role::steamLibrary},  // an older library's spelling
      {"D:\\Old\\SteamApps\\Common", Role::steamGames},
      {"C:\\Program Files (x86)\\Steam", Role::steamLibrary},  // Steam's own, with its default library
      {"C:\\Program Files (x86)\\Steam\\config", Role::steamFolder},
      {"C:\\Program Files (x86)\\Steam\\steamapps\\common", Role::steamGames},
      // Areas: a folder with everything below it.
      {"C:\\Users\\me\\AppData\\Local\\G", Role::applicationData},
      {"C:\\Users\\me\\Documents\\Studio\\G", Role::personalFolder},
      {"C:\\ProgramData\\Studio", Role::applicationData},
      {"C:\\Users\\other", Role::otherHome},  // no record names it
  };
  for (const auto& [start, role] : cases) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machine(), start), Verdict(role));
  }
}

TEST(WindowsRules, EveryGameBelowThemIsSwept) {
  for (const char* start : {"C:\\Program Files\\G", "C:\\Program Files (x86)\\G", "C:\\Users\\me\\AppData\\Local\\Programs\\G",
                            "C:\\Users\\me\\Desktop\\G", "C:\\Users\\alice\\Games\\G", "C:\\Games\\G",
                            "D:\\SteamLibrary\\steamapps\\common\\G", "D:\\SteamLibrary\\steamapps\\common\\G\\bin",
                            "D:\\Old\\SteamApps\\Common\\G", "C:\\Program Files (x86)\\Steam\\steamapps\\common\\G"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(verdictIn(machine(), start), Verdict());
    EXPECT_EQ(verdictIn(machine().underWine(), start), Verdict());
  }
}

TEST(WindowsRules, AnAreaNamesTheFolderItIsInsideOf) {
  EXPECT_EQ(verdictIn(machine(), "C:\\Users\\other\\G"), Verdict(Role::insideOtherHome, "C:\\Users\\other"));
  EXPECT_EQ(verdictIn(machine(), "C:\\Users\\alice\\AppData\\Roaming\\Studio"), Verdict(Role::applicationData));
}

TEST(WindowsRules, AProfileIsTheCallersByItsAccountEvenWhenAnotherListsItAndWhatIsAboveItOnDiskIsAboveIt) {
  test::MemoryWindowsSystem windows = machine();
  windows.otherProfile("C:\\Users\\me")  // an old account's record of the same folder
      .resolvesTo("C:\\Users\\me", "F:\\Roaming\\me")
      .folder("F:\\Roaming\\me\\G");
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\me"), Verdict(Role::home));
  EXPECT_EQ(verdictIn(windows, "F:\\Roaming"), Verdict(Role::aboveHome));
  EXPECT_EQ(verdictIn(machine(), "F:\\Roaming"), Verdict());  // where no profile leads
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\alice"), Verdict(Role::otherHome));
}

TEST(WindowsRules, AnInstallationRecordOpensOnlyAProgramsOwnFolderAndPathIsAnArea) {
  test::MemoryWindowsSystem windows = machine();
  windows.recorded(Anchor::installedProgram, "C:\\Users\\me\\AppData\\Local\\Studio\\Game")
      .recorded(Anchor::installedProgram, "C:\\Users\\me\\AppData\\Local")  // a wrong record
      .recorded(Anchor::installedProgram, "C:\\Users\\me\\AppData\\Local\\Tool")  // one level only
      .recorded(Anchor::programsOnPath, "C:\\Tools\\bin");
  for (const char* folder : {"C:\\Users\\me\\AppData\\Local\\Studio\\Game\\data", "C:\\Users\\me\\AppData\\Local\\Studio\\Other",
                             "C:\\Users\\me\\AppData\\Local\\Tool", "C:\\Tools\\bin\\sub"}) {
    windows.folder(folder);
  }
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\me\\AppData\\Local\\Studio\\Game"), Verdict());
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\me\\AppData\\Local\\Studio\\Game\\data"), Verdict());
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\me\\AppData\\Local\\Studio\\Other"), Verdict(Role::applicationData));
  EXPECT_EQ(verdictIn(windows, "C:\\Users\\me\\AppData\\Local\\Tool"), Verdict(Role::applicationData));
  EXPECT_EQ(verdictIn(windows, "C:\\Tools\\bin\\sub"), Verdict(Role::programs));
}

TEST(WindowsRules, UnderWineTheHostAsksWhatFoldersHoldAndAProblemOfTheStartRefuses) {
  // The Linux host's chain holds the library's folders too: what they hold, and what a library's
  // folders are, is told there; here only its games are, which open Steam's own folder.
  EXPECT_EQ(verdictIn(machine().underWine(), "D:\\SteamLibrary"), Verdict());
  EXPECT_EQ(verdictIn(machine().underWine(), "D:\\SteamLibrary\\steamapps\\common"), Verdict());
  Verdict windowsFolder(Role::windows);
  windowsFolder.wineStartsThere = true;
  EXPECT_EQ(verdictIn(machine().underWine(), "C:\\Windows"), windowsFolder);
  EXPECT_EQ(verdictIn(machine().underWine(WineStartProblem::lookalike), "C:\\Games\\G"), Verdict(WineStartProblem::lookalike));
  // What a role says tells more, but Wine's start in its Windows folder for one too long to enter.
  EXPECT_EQ(verdictIn(machine().underWine(WineStartProblem::lookalike), "C:\\Users\\me"), Verdict(Role::home));
  EXPECT_EQ(verdictIn(machine().underWine(WineStartProblem::tooLongToEnter), "C:\\Users\\me"),
            Verdict(WineStartProblem::tooLongToEnter));
}

}  // namespace
