// The sweep's effects on a tree in memory: what goes, in which order, what stays, and what is
// never asked about. How the walk gets there (which calls, in which order) is its own.
#include <gtest/gtest.h>

#include "clean/clean.h"
#include "memory_folder_stack.h"

namespace {

using Paths = std::vector<std::string>;
using testing_fs::MemoryFolderStack;

// Entries go in byte order of names, each subfolder completely before the next entry, a
// folder after its contents.
TEST(Sweep, TypicalInstallationInOrderOfEffects) {
  MemoryFolderStack fs;
  fs.addFile("/game/cache/a.dcache");
  fs.addFile("/game/engine.log");
  fs.addFile("/game/game.exe");
  fs.addFile("/game/shaders/x.psolib");
  fs.addFile("/game/shaders/y.psolib");
  fs.start("/game");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.removed(), (Paths{"/game/cache/a.dcache", "/game/cache", "/game/engine.log", "/game/shaders/x.psolib",
                                 "/game/shaders/y.psolib", "/game/shaders"}));
  EXPECT_EQ(fs.paths(), (Paths{"/game", "/game/game.exe"}));
  EXPECT_EQ(fs.depth(), 0u);  // every folder entered was left
}

TEST(Sweep, ByteOrderOfNamesAndFoldersWithDottedNames) {
  MemoryFolderStack fs;
  for (const char* name : {"/g/a.log", "/g/B.log", "/g/abc.log", "/g/abc", "/g/beta"}) fs.addFile(name);
  fs.addFolder("/g/Alpha");
  fs.addFile("/g/cache.bin/keep.exe");
  fs.addFile("/g/cache.bin/z.log");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.removed(), (Paths{"/g/Alpha", "/g/B.log", "/g/a.log", "/g/abc", "/g/abc.log", "/g/beta", "/g/cache.bin/z.log"}));
  // The folder named like a removable file was swept, not removed as a file, and keeps its content.
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/cache.bin", "/g/cache.bin/keep.exe"}));
}

TEST(Sweep, EmptyFoldersGoKeptFilesHoldTheirFoldersStartingFolderStays) {
  MemoryFolderStack fs;
  fs.addFolder("/g/empty/deeper/deepest");
  fs.addFile("/g/bin/x64/game.exe");
  fs.addFile("/g/bin/x64/crash.dat");
  fs.addFile("/g/readme.txt");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/bin", "/g/bin/x64", "/g/bin/x64/game.exe", "/g/readme.txt"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/bin/x64/crash.dat", "/g/empty/deeper/deepest", "/g/empty/deeper", "/g/empty"}));

  MemoryFolderStack empty;
  empty.addFile("/g/only.log");
  empty.start("/g");
  clean::Uninstall(empty);
  EXPECT_EQ(empty.paths(), (Paths{"/g"}));
}

TEST(Sweep, TheStartAndTheWorkingDirectoryStay) {
  // The start stays even when the working directory's text names it otherwise (another letter
  // case, a trailing separator): there is no held folder it could be removed from.
  MemoryFolderStack start;
  start.addFolder("/g");
  start.setCurrentDirectory("/G");
  start.start("/g");
  clean::Uninstall(start);
  EXPECT_EQ(start.paths(), (Paths{"/g"}));
  EXPECT_EQ(start.depth(), 0u);

  // A folder below it whose text is the working directory's, exactly, stays too, emptied of
  // what the rule selects; its look-alike goes.
  MemoryFolderStack below;
  below.addFile("/g/sub/a.log");
  below.addFile("/g/sub/inner/b.log");
  below.addFolder("/g/Sub2");
  below.setCurrentDirectory("/g/sub");
  below.start("/g");
  clean::Uninstall(below);
  EXPECT_EQ(below.paths(), (Paths{"/g", "/g/sub"}));
  EXPECT_EQ(below.removed(), (Paths{"/g/Sub2", "/g/sub/a.log", "/g/sub/inner/b.log", "/g/sub/inner"}));
}

TEST(Sweep, FolderThatCannotBeOpenedOrListedKeepsItsContentAndGoesWhenEmpty) {
  MemoryFolderStack fs;
  fs.addFile("/g/denied/secret.log");
  fs.addFile("/g/locked/secret.log");
  fs.addFolder("/g/unreadable");
  fs.addFile("/g/z.log");
  fs.failEntering("/g/denied");
  fs.failListing("/g/locked");  // also stands for a listing that fails part way: nothing is kept
  fs.failListing("/g/unreadable");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/denied", "/g/denied/secret.log", "/g/locked", "/g/locked/secret.log"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/unreadable", "/g/z.log"}));
  EXPECT_FALSE(fs.touched("/g/denied/secret.log"));
  EXPECT_FALSE(fs.touched("/g/locked/secret.log"));
}

// Each failure is passed over: the sweep goes on to its end.
TEST(Sweep, AnEntryLeadingNowhereOrThatCannotGoStays) {
  MemoryFolderStack fs;
  fs.addFile("/g/a/vanished.log");
  fs.addFile("/g/b/in-use.log");
  fs.addFolder("/g/c");
  fs.addFile("/g/d.log");
  fs.failStatus("/g/a/vanished.log");
  fs.failRemoval("/g/b/in-use.log");
  fs.failStatus("/g/c");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/a", "/g/a/vanished.log", "/g/b", "/g/b/in-use.log", "/g/c"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/d.log"}));
}

TEST(Sweep, LinksAndMountPointsAreNotEnteredAndWhatTheyLeadToStays) {
  MemoryFolderStack fs;
  fs.addFile("/outside/precious.log");
  fs.addLink("/g/logs", "/outside");
  fs.addLink("/g/old.log", "/nowhere");
  fs.addLink("/g/new.log", "/outside/precious.log");
  fs.addMountPoint("/g/drive");
  fs.addFile("/g/drive/data.log");
  fs.start("/g");
  clean::Uninstall(fs);
  // The links that lead somewhere go, never what they lead to; the dangling one stays.
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/drive", "/g/drive/data.log", "/g/old.log", "/outside", "/outside/precious.log"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/logs", "/g/new.log"}));
  EXPECT_FALSE(fs.touched("/g/drive/data.log"));
  EXPECT_FALSE(fs.touched("/outside"));
}

TEST(Sweep, AFolderReplacedByAFileWhileHeldIsNotRemovedAsAFile) {
  MemoryFolderStack fs;
  fs.addFile("/g/keep.exe.d/x.log");
  fs.swapForFileAfterRemoval("/g/keep.exe.d/x.log", "/g/keep.exe.d");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/keep.exe.d"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/keep.exe.d/x.log"}));
}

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
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/keep.exe.d", "/outside", "/outside/precious.log", "/outside/sub",
                               "/outside/sub/deep.dat"}));
  EXPECT_EQ(fs.removed(), (Paths{"/g/a.log", "/g/b"}));
  EXPECT_FALSE(fs.touched("/outside"));
}

TEST(Sweep, FilesCreatedAfterTheListingAreNotVisited) {
  MemoryFolderStack fs;
  fs.addFile("/g/sub/a.log");
  fs.addFileWhileListing("/g/sub", "late.log");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/sub", "/g/sub/late.log"}));
  EXPECT_FALSE(fs.touched("/g/sub/late.log"));
}

TEST(Sweep, WithoutAStartNothingIsListedAndNothingGoes) {
  MemoryFolderStack fs;
  fs.addFile("/g/a.log");
  clean::Uninstall(fs);
  EXPECT_FALSE(fs.touched("/g"));
  EXPECT_TRUE(fs.exists("/g/a.log"));
}

TEST(Sweep, TwentyThousandLevelsDeep) {
  constexpr int kDepth = 20000;
  MemoryFolderStack fs;
  fs.keepLog(false);
  std::string path = "/g";
  for (int level = 0; level < kDepth; ++level) path += "/d";
  fs.addFile(path + "/bottom.log");
  fs.addFile("/g/d/keep.exe");
  fs.start("/g");
  clean::Uninstall(fs);
  EXPECT_EQ(fs.paths(), (Paths{"/g", "/g/d", "/g/d/keep.exe"}));
}

}  // namespace
