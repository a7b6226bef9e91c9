#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/walk/child_folder-linux.h"

namespace {

using platform::ChildFolderOpener;
using platform::MountCheck;

// What opening each entry of the test folder gives.
std::string outcomesOf(ChildFolderOpener& opener, int parent) {
  std::string outcomes;
  for (const char* name : {"plain", "link", "file", "bound", "other-fs", "missing"}) {
    const int fd = opener.open(parent, name);
    const int error = errno;
    if (fd >= 0) close(fd);
    // The kernel says ELOOP or ENOTDIR for a link opened as a folder without following it.
    const char* outcome = fd >= 0                              ? "folder"
                          : error == ELOOP || error == ENOTDIR ? "not-a-folder"
                          : error == EXDEV                     ? "mount"
                          : error == ENOENT                    ? "missing"
                                                               : strerror(error);
    outcomes += std::string(name) + "=" + outcome;
    outcomes += ' ';
  }
  return outcomes;
}

bool make(const std::string& root) {
  const std::string parent = root + "/parent";
  if (mkdir(parent.c_str(), 0755) || mkdir((parent + "/plain").c_str(), 0755) || mkdir((parent + "/bound").c_str(), 0755) ||
      mkdir((parent + "/other-fs").c_str(), 0755) || mkdir((root + "/source").c_str(), 0755) ||
      symlink("plain", (parent + "/link").c_str())) {
    return false;
  }
  const int file = open((parent + "/file").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (file < 0) return false;
  close(file);
  return true;
}

// Runs the opener in a child process with a private mount namespace, where parent/bound has a
// bind mount of a folder of the same file system on it and parent/other-fs a tmpfs. Writes the
// outcomes, or "skip: why", to the pipe.
[[noreturn]] void probe(const std::string& root, MountCheck check, int out) {
  std::string result;
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    result = std::string("skip: no private mount namespace here: ") + strerror(errno);
  } else if (mount((root + "/source").c_str(), (root + "/parent/bound").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             mount("tarnsweep-test", (root + "/parent/other-fs").c_str(), "tmpfs", 0, nullptr) != 0) {
    result = std::string("skip: mounting is not permitted here: ") + strerror(errno);
  } else {
    const int parent = open((root + "/parent").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ChildFolderOpener opener(check);
    result = outcomesOf(opener, parent);
    if (opener.check() != check) result = "skip: this kernel lacks the way under test";
  }
  (void)!write(out, result.data(), result.size());
  _exit(0);
}

class ChildFolder : public ::testing::TestWithParam<std::pair<MountCheck, const char*>> {};

TEST_P(ChildFolder, EntersOnlyARealFolderOfTheSameMount) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  char pattern[] = "/tmp/tarnsweep-mounts-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  ASSERT_TRUE(make(root));
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    probe(root, GetParam().first, pipe_ends[1]);
  }
  close(pipe_ends[1]);
  std::string result;
  char chunk[256];
  for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) result.append(chunk, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);  // the mounts went with the child
  if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOfTellingMounts, ChildFolder,
    ::testing::Values(
        std::pair{MountCheck::resolveNoXdev, "plain=folder link=not-a-folder file=not-a-folder bound=mount other-fs=mount missing=missing "},
        std::pair{MountCheck::mountId, "plain=folder link=not-a-folder file=not-a-folder bound=mount other-fs=mount missing=missing "},
        std::pair{MountCheck::descriptorInfo, "plain=folder link=not-a-folder file=not-a-folder bound=mount other-fs=mount missing=missing "},
        std::pair{MountCheck::handleMount, "plain=folder link=not-a-folder file=not-a-folder bound=mount other-fs=mount missing=missing "},
        // The device number cannot tell a bind mount of the same file system apart.
        std::pair{MountCheck::device, "plain=folder link=not-a-folder file=not-a-folder bound=folder other-fs=mount missing=missing "}));

}  // namespace
