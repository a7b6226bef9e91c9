#include <gtest/gtest.h>

#include "clean/clean.h"
#include "memory_file_system.h"

namespace {

using Log = std::vector<std::string>;
using testing_fs::MemoryFileSystem;

TEST(Sweep, TypicalInstallationInOrderOfEffects) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/game");
  fs.addFile("/game/cache/a.dcache");
  fs.addFile("/game/engine.log");
  fs.addFile("/game/game.exe");
  fs.addFile("/game/shaders/x.psolib");
  fs.addFile("/game/shaders/y.psolib");
  clean::Uninstall(fs, "/game");
  EXPECT_EQ(fs.log(), (Log{
                          "list /game",
                          "list /game/cache",
                          "status /game/cache/a.dcache",
                          "remove /game/cache/a.dcache",
                          "cwd",
                          "status /game/cache",
                          "remove /game/cache",
                          "status /game/engine.log",
                          "remove /game/engine.log",
                          "list /game/shaders",
                          "status /game/shaders/x.psolib",
                          "remove /game/shaders/x.psolib",
                          "status /game/shaders/y.psolib",
                          "remove /game/shaders/y.psolib",
                          "cwd",
                          "status /game/shaders",
                          "remove /game/shaders",
                          "cwd",
                      }));
  EXPECT_EQ(fs.paths(), (Log{"/game", "/game/game.exe"}));
}

TEST(Sweep, ByteOrderOfNamesAndFoldersWithDottedNames) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  for (const char* name : {"/g/a.log", "/g/B.log", "/g/abc.log", "/g/abc", "/g/beta"}) fs.addFile(name);
  fs.addFolder("/g/Alpha");
  fs.addFile("/g/cache.bin/keep.exe");
  fs.keepLog(true);
  clean::Uninstall(fs, "/g");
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

TEST(Sweep, EmptyFoldersGoKeptFilesHoldTheirFoldersStartingFolderStays) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFolder("/g/empty/deeper/deepest");
  fs.addFile("/g/bin/x64/game.exe");
  fs.addFile("/g/bin/x64/crash.dat");
  fs.addFile("/g/readme.txt");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/bin", "/g/bin/x64", "/g/bin/x64/game.exe", "/g/readme.txt"}));

  MemoryFileSystem empty;
  empty.setCurrentDirectory("/g");
  empty.addFile("/g/only.log");
  clean::Uninstall(empty, "/g");
  EXPECT_EQ(empty.paths(), (Log{"/g"}));
}

TEST(Sweep, StartingFolderIsRecognisedByExactTextOnly) {
  // A working directory that differs in case or by a trailing separator is another text: the
  // starting folder's removal is attempted (and fails here only because it is not empty).
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/G");
  fs.addFile("/g/game.exe");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.log().back(), "remove /g");
}

TEST(Sweep, WorkingDirectoryIsQueriedAfterEachFolder) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFolder("/g/a/b");
  fs.addFolder("/g/c");
  clean::Uninstall(fs, "/g");
  Log cwdNeighbours;
  const Log& log = fs.log();
  for (std::size_t i = 1; i < log.size(); ++i) {
    if (log[i] == "cwd") cwdNeighbours.push_back(log[i - 1]);
  }
  // One query per folder visited, each after that folder's entries and before its removal.
  EXPECT_EQ(cwdNeighbours, (Log{"list /g/a/b", "remove /g/a/b", "list /g/c", "remove /g/c"}));
}

TEST(Sweep, FolderThatCannotBeListedKeepsItsContentAndIsTriedForRemoval) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFile("/g/locked/secret.log");
  fs.addFile("/g/z.log");
  fs.failListing("/g/locked");  // also stands for a listing that fails part way: nothing is kept
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/locked", "/g/locked/secret.log"}));
  const Log& log = fs.log();
  EXPECT_NE(std::find(log.begin(), log.end(), "remove /g/locked"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "status /g/locked/secret.log"), log.end());
}

TEST(Sweep, FailedStatusSkipsRemovalFailedRemovalIsPassedOver) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFile("/g/a/vanished.log");
  fs.addFile("/g/b/in-use.log");
  fs.addFile("/g/c/gone.log");
  fs.failStatus("/g/a/vanished.log");
  fs.failRemoval("/g/b/in-use.log");
  fs.failStatus("/g/c");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/a", "/g/a/vanished.log", "/g/b", "/g/b/in-use.log", "/g/c"}));
  const Log& log = fs.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/a/vanished.log"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/c"), log.end());
}

TEST(Sweep, LinksAreNotEnteredAndTheirTargetsStay) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFile("/outside/precious.log");
  fs.addLink("/g/logs", "/outside");
  fs.addLink("/g/old.log", "/nowhere");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/old.log", "/outside", "/outside/precious.log"}));
}

TEST(Sweep, AFolderSwappedForALinkAfterItsListingIsJudgedAsTheLinkItIsNow) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFile("/g/a.log");
  fs.addFile("/g/b/x.log");
  fs.addFile("/g/keep.exe.d/y.log");
  fs.addFile("/outside/precious.log");
  fs.addFile("/outside/sub/deep.dat");
  fs.swapForLinkAfterRemoval("/g/a.log", "/g/b", "/outside");
  fs.swapForLinkAfterRemoval("/g/b", "/g/keep.exe.d", "/outside/sub");
  clean::Uninstall(fs, "/g");
  // "b" has no extension: the link goes, never what it leads to; "keep.exe.d" is not selected.
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/keep.exe.d", "/outside", "/outside/precious.log", "/outside/sub",
                             "/outside/sub/deep.dat"}));
  const Log& log = fs.log();
  EXPECT_EQ(std::find(log.begin(), log.end(), "list /outside"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "remove /g/keep.exe.d"), log.end());
}

TEST(Sweep, FilesCreatedAfterTheListingAreNotVisited) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("/g");
  fs.addFile("/g/sub/a.log");
  fs.addFileWhileListing("/g/sub", "late.log");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/sub", "/g/sub/late.log"}));
}

TEST(Sweep, EmptyPathListsNothingAndRemovesNothing) {
  MemoryFileSystem fs;
  fs.setCurrentDirectory("");
  fs.addFile("/g/a.log");
  clean::Uninstall(fs, "");
  EXPECT_EQ(fs.log(), (Log{"list", "cwd"}));
  EXPECT_TRUE(fs.exists("/g/a.log"));
}

TEST(Sweep, TwentyThousandLevelsDeep) {
  constexpr int kDepth = 20000;
  MemoryFileSystem fs;
  fs.keepLog(false);
  fs.setCurrentDirectory("/g");
  std::string path = "/g";
  for (int level = 0; level < kDepth; ++level) path += "/d";
  fs.addFile(path + "/bottom.log");
  fs.addFile("/g/d/keep.exe");
  clean::Uninstall(fs, "/g");
  EXPECT_EQ(fs.paths(), (Log{"/g", "/g/d", "/g/d/keep.exe"}));
}

}  // namespace
