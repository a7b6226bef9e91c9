/*
 * Runs the sweep, clean::Uninstall, over folder trees held in memory and compares what is left,
 * and often the calls made, with what is expected. A test builds a tree, plants its failures or
 * swaps, names the folder to sweep with start() and then runs the sweep. Afterwards paths() gives
 * the survivors in byte order and log() the calls in the order they came. The sweep goes depth
 * first: a folder's own removal is tried only once its entries have been dealt with.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "clean/clean.h"
#include "memory_folder_stack.h"

namespace {

using Log = std::vector<std::string>;
using testing_fs::MemoryFolderStack;

// The whole log is compared, so one call more, fewer or out of place fails the test. A folder is
// entered, listed, emptied and left before its status is asked and its removal tried, since it is
// removed as an entry of the folder above. game.exe shows up in no call at all: a name that is not
// selected costs not even a status query.
TEST(Sweep, TypicalInstallationInOrderOfEffects) {
  MemoryFolderStack fs;

  fs.addFile("/game/cache/a.dcache");
  fs.addFile("/game/engine.log");
  fs.addFile("/game/game.exe");
  fs.addFile("/game/shaders/x.psolib");
  fs.addFile("/game/shaders/y.psolib");
  fs.start("/game");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.log(), (Log{
                          "list /game",
                          "enter /game/cache",
                          "list /game/cache",
                          "status /game/cache/a.dcache",
                          "remove /game/cache/a.dcache",
                          "cwd",
                          "leave /game/cache",
                          "status /game/cache",
                          "remove /game/cache",
                          "status /game/engine.log",
                          "remove /game/engine.log",
                          "enter /game/shaders",
                          "list /game/shaders",
                          "status /game/shaders/x.psolib",
                          "remove /game/shaders/x.psolib",
                          "status /game/shaders/y.psolib",
                          "remove /game/shaders/y.psolib",
                          "cwd",
                          "leave /game/shaders",
                          "status /game/shaders",
                          "remove /game/shaders",
                          "cwd",
                          "leave /game",
                      }));
  EXPECT_EQ(fs.paths(), (Log{"/game", "/game/game.exe"}));
  EXPECT_EQ(fs.depth(), 0u);  // every folder entered was left
}

// Capitals sort before small letters, so B.log comes before a.log, and "abc" comes before
// "abc.log" because it is a prefix of it. Files and folders share one order: Alpha is first and
// cache.bin last. The files abc and beta, which have no extension, are removed.
TEST(Sweep, ByteOrderOfNamesAndFoldersWithDottedNames) {
  MemoryFolderStack fs;
  for (const char* name : {"/g/a.log", "/g/B.log", "/g/abc.log", "/g/abc", "/g/beta"}) fs.addFile(name);
  fs.addFolder("/g/Alpha");
  fs.addFile("/g/cache.bin/keep.exe");
  fs.keepLog(true);
  fs.start("/g");
  clean::Uninstall(fs);
  // Only status and list lines are kept, as they alone show the order in which entries are
  // reached.
  Log visited;
  for (const std::string& line : fs.log()) {
    if (line.starts_with("status ") || line.starts_with("list ")) visited.push_back(line);
  }
  EXPECT_EQ(visited, (Log{"list /g", "list /g/Alpha", "status /g/Alpha", "status /g/B.log", "status /g/a.log",
                          "status /g/abc", "status /g/abc.log", "status /g/beta", "list /g/cache.bin",
                          "status /g/cache.bin"}));
  // The folder named like a removable file was swept, not removed as a file, and keeps its content.
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/cache.bin", "/g/cache.bin/keep.exe"}));
}

// One kept file holds every folder above it: crash.dat goes, but game.exe keeps both x64 and bin.
// The chain under empty goes from the bottom up, each folder being empty by the time its turn
// comes.
TEST(Sweep, EmptyFoldersGoKeptFilesHoldTheirFoldersStartingFolderStays) {
  MemoryFolderStack fs;
  fs.addFolder("/g/empty/deeper/deepest");
  fs.addFile("/g/bin/x64/game.exe");
  fs.addFile("/g/bin/x64/crash.dat");
  fs.addFile("/g/readme.txt");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/bin", "/g/bin/x64", "/g/bin/x64/game.exe", "/g/readme.txt"}));

  // Even when its last file is gone, the starting folder itself is left standing.
  MemoryFolderStack empty;
  empty.addFile("/g/only.log");
  empty.start("/g");
  clean::Uninstall(empty);
  EXPECT_EQ(empty.paths(), (Log{"/g"}));
}

TEST(Sweep, TheStartAndTheWorkingDirectoryStay) {
  // The start stays even when the working directory's text names it otherwise (another letter
  // case, a trailing separator): there is no held folder it could be removed from.
  MemoryFolderStack start;
  start.addFolder("/g");
  // "/G" differs from "/g" as text, so a comparison with the working directory could not be what
  // saves the start here.
  start.setCurrentDirectory("/G");
  start.start("/g");
  clean::Uninstall(start);
  EXPECT_EQ(start.paths(), (Log{"/g"}));
  EXPECT_EQ(start.log(), (Log{"list /g", "cwd", "leave /g"}));

  // A folder below it whose text is the working directory's, exactly, stays too.
  MemoryFolderStack below;
  // Both folders are empty and would go; only the one whose path equals the working directory
  // stays.
  below.addFolder("/g/sub");
  below.addFolder("/g/Sub2");
  below.setCurrentDirectory("/g/sub");
  below.start("/g");
  clean::Uninstall(below);
  EXPECT_EQ(below.paths(), (Log{"/g", "/g/sub"}));
}

// The working directory has to be asked anew for each folder, not once at the beginning.
TEST(Sweep, WorkingDirectoryIsQueriedAfterEachFolder) {
  MemoryFolderStack fs;
  fs.addFolder("/g/a/b");
  fs.addFolder("/g/c");
  fs.start("/g");
  clean::Uninstall(fs);
  Log cwdNeighbours;
  const Log& log = fs.log();
  // Starts at 1 because the line before each query is read. The empty folders b and c have their
  // listing just before it, while a and the start have the removal of their last subfolder there.
  for (std::size_t i = 1; i < log.size(); ++i) {
    if (log[i] == "cwd") cwdNeighbours.push_back(log[i - 1]);
  }
  // One query per folder visited, each after that folder's entries and before its removal.
  EXPECT_EQ(cwdNeighbours, (Log{"list /g/a/b", "remove /g/a/b", "list /g/c", "remove /g/c"}));
}

// The removal is still tried because such a folder might be empty; here it fails, as the folder
// still holds its file. z.log comes after both in the order, so its absence at the end shows that
// the sweep went on.
TEST(Sweep, FolderThatCannotBeOpenedOrListedKeepsItsContentAndIsTriedForRemoval) {
  MemoryFolderStack fs;
  fs.addFile("/g/denied/secret.log");
  fs.addFile("/g/locked/secret.log");
  fs.addFile("/g/z.log");
  fs.failEntering("/g/denied");
  fs.failListing("/g/locked");  // also stands for a listing that fails part way: nothing is kept
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/denied", "/g/denied/secret.log", "/g/locked", "/g/locked/secret.log"}));
  const Log& log = fs.log();
  for (const char* folder : {"/g/denied", "/g/locked"}) {
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("remove ") + folder), log.end()) << folder;
    EXPECT_EQ(std::find(log.begin(), log.end(), std::string("status ") + folder + "/secret.log"), log.end()) << folder;
  }
}

// The three folders take one failure each. In a, the file's status fails, so its removal is not
// tried. In b, the removal itself fails. In c, the file goes, but the folder's own status fails,
// so c stays although it is empty. No failure stops the sweep from reaching the next folder.
TEST(Sweep, FailedStatusSkipsRemovalFailedRemovalIsPassedOver) {
  MemoryFolderStack fs;
  fs.addFile("/g/a/vanished.log");
  fs.addFile("/g/b/in-use.log");
  fs.addFile("/g/c/gone.log");
  fs.failStatus("/g/a/vanished.log");
  fs.failRemoval("/g/b/in-use.log");
  fs.failStatus("/g/c");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/a", "/g/a/vanished.log", "/g/b", "/g/b/in-use.log", "/g/c"}));
  const Log& log = fs.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/a/vanished.log"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/c"), log.end());
}

TEST(Sweep, LinksAndMountPointsAreNotEnteredAndWhatTheyLeadToStays) {
  MemoryFolderStack fs;
  fs.addFile("/outside/precious.log");
  fs.addLink("/g/logs", "/outside");
  fs.addLink("/g/old.log", "/nowhere");
  fs.addMountPoint("/g/drive");
  fs.addFile("/g/drive/data.log");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/drive", "/g/drive/data.log", "/g/old.log", "/outside", "/outside/precious.log"}));
  const Log& log = fs.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "list /g/drive"), log.end());
}

TEST(Sweep, AFolderReplacedByAFileOnceLeftIsNotRemovedAsAFile) {
  MemoryFolderStack fs;
  fs.addFile("/g/keep.exe.d/x.log");
  // The swap strikes between the emptying of the folder and its own removal. The name now belongs
  // to a file, and an attempt made as for a folder must leave that file alone.
  fs.swapForFileAfterRemoval("/g/keep.exe.d/x.log", "/g/keep.exe.d");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/keep.exe.d"}));
  const Log& log = fs.log();
  EXPECT_NE(std::find(log.begin(), log.end(), "remove /g/keep.exe.d"), log.end());  // tried, only as a folder
}

// The swaps form a chain that relies on byte order: removing a.log turns b into a link, and
// removing that link turns keep.exe.d into another. Both were listed as folders, so a sweep that
// trusted the listing would walk into /outside.
TEST(Sweep, AFolderSwappedForALinkAfterItsListingIsJudgedAsTheLinkItIsNow) {
  MemoryFolderStack fs;
  fs.addFile("/g/a.log");
  fs.addFile("/g/b/x.log");
  fs.addFile("/g/keep.exe.d/y.log");
  fs.addFile("/outside/precious.log");
  fs.addFile("/outside/sub/deep.dat");
  fs.swapForLinkAfterRemoval("/g/a.log", "/g/b", "/outside");
  fs.swapForLinkAfterRemoval("/g/b", "/g/keep.exe.d", "/outside/sub");
  fs.start("/g");
  clean::Uninstall(fs);
  // "b" has no extension: the link goes, never what it leads to; "keep.exe.d" is not selected.
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/keep.exe.d", "/outside", "/outside/precious.log", "/outside/sub",
                             "/outside/sub/deep.dat"}));
  const Log& log = fs.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "list /outside"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/keep.exe.d"), log.end());
}

TEST(Sweep, FilesCreatedAfterTheListingAreNotVisited) {
  MemoryFolderStack fs;
  fs.addFile("/g/sub/a.log");
  // late.log appears during the listing of sub but is not part of its result. It survives despite
  // its extension, and sub stays because it is no longer empty.
  fs.addFileWhileListing("/g/sub", "late.log");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/sub", "/g/sub/late.log"}));
}

// A tree alone is not enough: without start() there is no folder to hold, and the sweep must end
// before its first call.
TEST(Sweep, WithoutAStartNothingIsListedAndNothingGoes) {
  MemoryFolderStack fs;
  fs.addFile("/g/a.log");
  clean::Uninstall(fs);
  EXPECT_TRUE(fs.log().empty());
  EXPECT_TRUE(fs.exists("/g/a.log"));
}

// The deepest path is about 40,000 characters long. A sweep that used call stack for each level,
// or that handed whole paths to a system with a length limit, would be at risk at such depth.
TEST(Sweep, TwentyThousandLevelsDeep) {
  constexpr int kDepth = 20000;
  MemoryFolderStack fs;
  // With the log on, one line for each level would already add up to some 400 million characters.
  fs.keepLog(false);
  std::string path = "/g";
  for (int level = 0; level < kDepth; ++level) path += "/d";
  fs.addFile(path + "/bottom.log");
  // Keeps the topmost d, so the result also shows that the way back up ends at the right folder.
  fs.addFile("/g/d/keep.exe");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/d", "/g/d/keep.exe"}));
}

}  // namespace
