#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/file_system.h"

namespace {

void touch(const std::string& path) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  close(fd);
}

// The system's own layer, made while the process stands in start (a fresh folder beside
// another one, other), and the process put back where it stood afterwards.
class SystemLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnsweep-layer-XXXXXX";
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
    // The layer compares the start with the working directory as the system names it.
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
  bool exists(const std::string& path) const {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
  }

  std::string root_, start_, other_;
  int back_ = -1;
};

TEST_F(SystemLayer, TheFirstListingMustNameTheStart) {
  platform::SystemFileSystem fs(platform::StartFolder::open());
  EXPECT_TRUE(fs.list(other_).error.has_value());
  EXPECT_TRUE(fs.list(start_).error.has_value());  // nothing is served once the start was missed
  EXPECT_TRUE(fs.remove(other_ + "/c.log").has_value());
  EXPECT_TRUE(exists(other_ + "/c.log"));
}

TEST_F(SystemLayer, OnlyEntriesOfHeldFoldersAreServed) {
  platform::SystemFileSystem fs(platform::StartFolder::open());
  ASSERT_FALSE(fs.list(start_).error.has_value());
  const std::string refused[] = {
      start_,                              // the start has no held folder above it
      start_ + "/sub/b.log",               // sub is not held yet
      start_ + "/../other/c.log",          // a path of more than one element
      start_ + "/..",                      // no name of an entry
      start_ + "/.",
      start_ + "/",
      start_ + "//a.log",
      start_ + std::string("/a.log\0x", 8),  // the system would read only up to the NUL
      other_ + "/c.log",
      "a.log",
  };
  for (const std::string& path : refused) {
    EXPECT_TRUE(fs.queryStatus(path).has_value()) << path;
    EXPECT_TRUE(fs.remove(path).has_value()) << path;
  }
  EXPECT_TRUE(exists(start_) && exists(start_ + "/sub/b.log") && exists(other_ + "/c.log"));
  ASSERT_FALSE(fs.list(start_ + "/sub").error.has_value());
  EXPECT_FALSE(fs.queryStatus(start_ + "/sub/b.log").has_value());
  EXPECT_FALSE(fs.queryStatus(start_ + "/a.log").has_value());  // back in the start: sub is let go
  EXPECT_TRUE(fs.remove(start_ + "/sub/b.log").has_value());
  EXPECT_TRUE(exists(start_ + "/sub/b.log"));
  EXPECT_FALSE(fs.remove(start_ + "/a.log").has_value());
  EXPECT_FALSE(exists(start_ + "/a.log"));
}

}  // namespace
