#include "platform/chain_statuses-win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/folder_identity-win32.h"

namespace {

// A folder of the test's own in the temporary folder, removed with what was made in it.
class OwnFolder {
 public:
  OwnFolder() {
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    path_ = std::wstring(temporary, length) + L"tarnsweep-chain-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64());
    made_ = CreateDirectoryW(path_.c_str(), nullptr) != 0;
  }
  ~OwnFolder() {
    DeleteFileW(entry().c_str());
    RemoveDirectoryW(path_.c_str());
  }
  bool made() const { return made_; }
  const std::wstring& path() const { return path_; }
  std::wstring entry() const { return path_ + L"\\entry"; }

 private:
  std::wstring path_;
  bool made_;
};

HANDLE openToSetTimes(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

TEST(ChainStatuses, AChainFolderNamedByItsOwnPathIsTheChainsFolder) {
  const OwnFolder folder;
  ASSERT_TRUE(folder.made());
  platform::ChainStatuses statuses(platform::identifyOpenFolder);
  const std::optional<platform::FolderIdentity> given = statuses.add(folder.path());
  ASSERT_TRUE(given);
  EXPECT_EQ(statuses.identify(folder.path(), "the folder"), given);
  EXPECT_TRUE(statuses.unchanged());
}

// Whatever sets a folder's times back (an archive unpacked into it, a copy that keeps times),
// a folder of the chain that changed while the start was judged must not read as unchanged:
// a folder named meanwhile was told apart from it by a status it no longer has.
TEST(ChainStatuses, AChainFolderChangedAndGivenItsTimesBackIsNotUnchanged) {
  const OwnFolder folder;
  ASSERT_TRUE(folder.made());
  platform::ChainStatuses statuses(platform::identifyOpenFolder);
  ASSERT_TRUE(statuses.add(folder.path()));
  FILETIME created, accessed, written;
  {
    const HANDLE opened = openToSetTimes(folder.path());
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(GetFileTime(opened, &created, &accessed, &written));
    CloseHandle(opened);
  }
  Sleep(20);  // a clock tick on, so that the change shows in the folder's times
  const HANDLE entry = CreateFileW(folder.entry().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(entry, INVALID_HANDLE_VALUE);
  CloseHandle(entry);
  const std::optional<platform::FolderIdentity> named = statuses.identify(folder.path(), "the folder");
  const HANDLE opened = openToSetTimes(folder.path());
  ASSERT_NE(opened, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(opened, &created, &accessed, &written));
  CloseHandle(opened);
  EXPECT_FALSE(statuses.unchanged()) << "named meanwhile as " << (named ? named->key : "nothing");
}

}  // namespace
