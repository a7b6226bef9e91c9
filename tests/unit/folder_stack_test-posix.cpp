#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/walk/folder_stack.h"

namespace {

using platform::Entered;

void touch(const std::string& path) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  close(fd);
}

// The Linux layer, made while the process stands in start (a fresh folder holding a.log and
// sub/b.log, beside another one, other, holding c.log), and the process put back where it stood
// afterwards.
class LinuxFolderStack : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnsweep-stack-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    start_ = root_ + "/start";
    other_ = root_ + "/other";
    ASSERT_EQ(mkdir(start_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((start_ + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(other_.c_str(), 0755), 0);
    touch(start_ + "/a.log");
    touch(start_ + "/sub/b.log");
    touch(other_ + "/c.log");
    back_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(chdir(start_.c_str()), 0);
    // The stack's path texts begin with the working directory as the system names it.
    char* cwd = getcwd(nullptr, 0);
    start_ = cwd;
    free(cwd);
  }
  void TearDown() override {
    if (back_ >= 0) {
      EXPECT_EQ(fchdir(back_), 0);
      close(back_);
    }
    EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0);
  }
  static bool exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
  }
  bool allThere() const { return exists(start_ + "/a.log") && exists(start_ + "/sub/b.log") && exists(other_ + "/c.log"); }

  const platform::ProcessFacts facts_ = platform::processFacts();
  std::string root_, start_, other_;
  int back_ = -1;
};

// Which calls the walk may make, and the code a refused name gets, are the contract table's;
// here, what the Linux layer says once the start is left.
TEST_F(LinuxFolderStack, AnEmptyStackSaysNoFolder) {
  platform::SystemFolderStack folders(platform::StartFolder::open(facts_), facts_);
  folders.leave();
  const platform::MaybeFailure removal = folders.removeIfReachable("a.log");
  ASSERT_TRUE(removal.has_value());
  EXPECT_EQ(removal->code, EBADF);
  const platform::MaybeFailure left = folders.leaveAndRemove();
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->code, EBADF);
  EXPECT_EQ(folders.list().error->code, EBADF);
  EXPECT_TRUE(allThere());
}

TEST_F(LinuxFolderStack, AFolderThatCannotBeOpenedFailsEveryCallWithTheOpensError) {
  platform::SystemFolderStack folders(platform::StartFolder::open(facts_), facts_);
  ASSERT_EQ(folders.enter("gone"), Entered::folder);  // vanished since it was listed
  const platform::Listing listing = folders.list();
  ASSERT_TRUE(listing.error.has_value());
  EXPECT_EQ(listing.error->code, ENOENT);
  EXPECT_EQ(listing.error->path, start_ + "/gone");
  const platform::MaybeFailure removal = folders.removeIfReachable("b.log");
  ASSERT_TRUE(removal.has_value());
  EXPECT_EQ(removal->code, ENOENT);
  ASSERT_EQ(folders.enter("sub"), Entered::folder);  // nothing below it is opened either
  EXPECT_EQ(folders.list().error->code, ENOENT);
  const platform::MaybeFailure left = folders.leaveAndRemove();
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->code, ENOENT);
  folders.leave();
  EXPECT_TRUE(allThere());
  // Back on the start, its entries are reached again.
  EXPECT_FALSE(folders.removeIfReachable("a.log").has_value());
  EXPECT_FALSE(exists(start_ + "/a.log"));
  EXPECT_TRUE(exists(start_ + "/sub/b.log"));
}

TEST_F(LinuxFolderStack, ThePathTextFollowsTheStackAndIsTheWorkingDirectorysExactly) {
  ASSERT_EQ(mkdir((start_ + "/sub/deeper").c_str(), 0755), 0);
  platform::SystemFolderStack folders(platform::StartFolder::open(facts_), facts_);
  EXPECT_TRUE(folders.isWorkingDirectory());
  ASSERT_EQ(folders.enter("sub"), Entered::folder);
  ASSERT_EQ(folders.enter("deeper"), Entered::folder);
  EXPECT_FALSE(folders.isWorkingDirectory());
  ASSERT_EQ(chdir((start_ + "/sub/deeper").c_str()), 0);
  EXPECT_TRUE(folders.isWorkingDirectory());
  folders.leave();
  EXPECT_FALSE(folders.isWorkingDirectory());
  ASSERT_EQ(chdir(".."), 0);
  EXPECT_TRUE(folders.isWorkingDirectory());
  // The very folder held, renamed: the working directory's path is another text now.
  ASSERT_EQ(rename((start_ + "/sub").c_str(), (start_ + "/moved").c_str()), 0);
  EXPECT_FALSE(folders.isWorkingDirectory());
  folders.leave();
  EXPECT_FALSE(folders.isWorkingDirectory());
}

}  // namespace
