// Under Wine the chain's statuses tell the folders the start check names apart from the
// chain's; these run the class on the system's own calls, in folders of their own.
#include "platform/sources/chain_statuses-win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/start/folder_identity-win32.h"

namespace {

namespace fs = std::filesystem;

class ChainStatusesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::absolute("chain-statuses-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Game" / "Data");
    fs::create_directories(root_ / "Saves");
  }
  void TearDown() override {
    std::error_code failed;
    fs::remove_all(root_, failed);
  }
  std::wstring at(const fs::path& below) const { return (root_ / below).wstring(); }

  fs::path root_;
};

TEST_F(ChainStatusesTest, AFolderOfTheChainNamedAnotherWayIsGivenTheChainsIdentity) {
  platform::ChainStatuses chain(platform::identifyOpenFolder);
  const std::optional<start_check::FolderIdentity> data = chain.add(at("Game/Data"));
  const std::optional<start_check::FolderIdentity> game = chain.add(at("Game"));
  ASSERT_TRUE(data && game);
  EXPECT_NE(data, game);
  EXPECT_EQ(chain.identify(at("Game/Data"), "same path"), data);
  EXPECT_EQ(chain.identify(at("GAME/data"), "other letter case"), data);
  EXPECT_EQ(chain.identify(at("Game/Data/.."), "through a dot-dot"), game);
  const std::optional<start_check::FolderIdentity> saves = chain.identify(at("Saves"), "saves");
  ASSERT_TRUE(saves);
  EXPECT_NE(saves, data);
  EXPECT_NE(saves, game);
  EXPECT_EQ(chain.identify(at("Missing"), "missing"), std::nullopt);
  EXPECT_TRUE(chain.unchanged());
}

TEST_F(ChainStatusesTest, AHeldFolderIsKnownByEveryPathToIt) {
  const HANDLE held = CreateFileW(at("Game").c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  platform::ChainStatuses chain(platform::identifyOpenFolder);
  const std::optional<start_check::FolderIdentity> game = chain.addHeld(held);
  EXPECT_EQ(chain.identify(at("game"), "game"), game);
  EXPECT_NE(chain.identify(at("Game/Data"), "data"), game);
  EXPECT_TRUE(chain.unchanged());
  CloseHandle(held);
}

// What the statuses told holds only while the chain's folders do not change: a file made in
// one of them, or the folder put aside for another of its name, is seen afterwards.
TEST_F(ChainStatusesTest, AChainFolderChangedMeanwhileIsSeen) {
  for (const bool replaced : {false, true}) {
    platform::ChainStatuses chain(platform::identifyOpenFolder);
    chain.add(at("Game/Data"));
    chain.add(at("Game"));
    ASSERT_TRUE(chain.unchanged());
    Sleep(20);  // past the host's clock tick, so that a change shows in the times
    if (replaced) {
      fs::rename(root_ / "Game", root_ / "Old");
      fs::create_directories(root_ / "Game" / "Data");
    } else {
      std::ofstream(root_ / "Game" / "new.txt") << "x";
    }
    EXPECT_FALSE(chain.unchanged()) << (replaced ? "replaced" : "a file made");
    fs::remove_all(root_ / "Old");
  }
}

// Times kept to the second (a file system of whole-second times, FAT's two seconds) pass over
// every change within one: such a folder is told apart by identity alone.
TEST(FolderStatusTimes, OnlyTimesFinerThanASecondTellChanges) {
  constexpr LONGLONG kSecond = 10'000'000;
  const struct {
    const char* what;
    platform::FolderStatus status;
    bool tells;
  } cases[] = {
      {"every time to the second", {true, 13'000 * kSecond, 13'000 * kSecond, 13'001 * kSecond}, false},
      {"FAT's two seconds", {true, 13'000 * kSecond, 13'002 * kSecond, 13'002 * kSecond}, false},
      {"a change time within a second", {true, 13'000 * kSecond, 13'000 * kSecond, 13'001 * kSecond + 1}, true},
      {"a write time within a second", {true, 13'000 * kSecond, 13'000 * kSecond + 5'000, 13'001 * kSecond}, true},
      {"a creation time within a second", {true, 13'000 * kSecond + 1, 13'000 * kSecond, 13'001 * kSecond}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::timesTellChanges(c.status), c.tells) << c.what;
}

HANDLE openToSetTimes(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Whatever sets a folder's times back (an archive unpacked into it, a copy that keeps times),
// a folder of the chain that changed while the start was judged must not read as unchanged:
// a folder named meanwhile was told apart from it by a status it no longer has.
TEST_F(ChainStatusesTest, AChainFolderChangedAndGivenItsTimesBackIsNotUnchanged) {
  platform::ChainStatuses chain(platform::identifyOpenFolder);
  ASSERT_TRUE(chain.add(at("Game")));
  FILETIME created, accessed, written;
  {
    const HANDLE opened = openToSetTimes(at("Game"));
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(GetFileTime(opened, &created, &accessed, &written));
    CloseHandle(opened);
  }
  Sleep(20);  // a clock tick on, so that the change shows in the folder's times
  std::ofstream(root_ / "Game" / "entry") << "x";
  const std::optional<start_check::FolderIdentity> named = chain.identify(at("Game"), "the folder");
  const HANDLE opened = openToSetTimes(at("Game"));
  ASSERT_NE(opened, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(opened, &created, &accessed, &written));
  CloseHandle(opened);
  EXPECT_FALSE(chain.unchanged()) << "named meanwhile as " << (named ? named->key : "nothing");
}

}  // namespace
