/*
 * Feeds readFolder hand-made directory records, and then the kernel's own, to check which entries
 * it keeps and when it reports failure. Records are laid out as bytes, grouped into batches and
 * served through a reader that takes the place of the system call. The fixture's real folder
 * stands behind them, because an entry of unknown type has its status asked through the open
 * descriptor. What a test finds there therefore depends on both the records and the disk.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/walk/folder_listing-linux.h"

namespace {

struct Record {
  std::string name;
  unsigned char type;
};

// Lays records out as getdents64 does.
std::vector<char> recordsOf(const std::vector<Record>& records) {
  std::vector<char> bytes;
  for (const Record& record : records) {
    // Rounds the head, the name and its terminator up to a multiple of 8. With d_name at offset
    // 19, "file" needs 19 + 4 + 1 = 24 bytes and stays at 24, while "typed" needs 25 and takes 32.
    const std::size_t length = (offsetof(dirent64, d_name) + record.name.size() + 1 + 7) / 8 * 8;
    // The zero fill supplies the name's terminator and the padding.
    std::vector<char> one(length, 0);
    const unsigned short reclen = static_cast<unsigned short>(length);
    std::memcpy(one.data() + offsetof(dirent64, d_reclen), &reclen, sizeof reclen);
    one[offsetof(dirent64, d_type)] = static_cast<char>(record.type);
    std::memcpy(one.data() + offsetof(dirent64, d_name), record.name.data(), record.name.size());
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// The bytes but the last by of them, as a read that ends part way through a record gives them.
// Copied, not resized: the compiler cannot tell that resize only shrinks here, and warns of
// the fill its growing path would do.
std::vector<char> cut(const std::vector<char>& bytes, std::size_t by) {
  return std::vector<char>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(std::min(by, bytes.size())));
}

// Hands out the batches one per read, then the end; a batch of -1 fails the read with EIO.
platform::ReadRecords batchesOf(std::vector<std::vector<char>> batches) {
  // The position lives in the closure, so a reader serves its batches once; each listing needs a
  // new one.
  return [batches = std::move(batches), next = std::size_t{0}](char* buffer, std::size_t size) mutable -> long {
    if (next == batches.size()) return 0;
    const std::vector<char>& batch = batches[next++];
    // An empty batch marks the failure, since returning its size of 0 would read as the end of the
    // folder.
    if (batch.empty()) {
      errno = EIO;
      return -1;
    }
    if (batch.size() > size) return -1;
    std::memcpy(buffer, batch.data(), batch.size());
    return static_cast<long>(batch.size());
  };
}

// A real folder holding a file and a folder, for the status queries the listing makes.
class FolderListing : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnsweep-listing-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    path_ = pattern;
    ASSERT_EQ(mkdir((path_ + "/sub").c_str(), 0755), 0);
    const int file = open((path_ + "/file").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    close(file);
    folder_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder_, 0);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so the descriptor may still be -1.
    if (folder_ >= 0) close(folder_);
    unlink((path_ + "/file").c_str());
    rmdir((path_ + "/sub").c_str());
    rmdir(path_.c_str());
  }

  static std::vector<std::pair<std::string, bool>> namesOf(const platform::Listing& listing) {
    std::vector<std::pair<std::string, bool>> names;
    for (std::size_t i = 0; i < listing.size(); ++i) names.emplace_back(listing.name(i), listing.isFolder(i));
    // Sorted because the kernel promises no order of entries.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string path_;
  int folder_ = -1;
  std::vector<char> buffer_ = std::vector<char>(4096);
};

// "typed", "typed-folder" and "link" are not on disk either, yet they are listed: a record that
// states its type is taken at its word. Only "gone", whose type is unknown, needs a status and
// drops out.
TEST_F(FolderListing, AnEntryVanishedBeforeItsStatusIsAskedIsSkippedAndTheRestStands) {
  const platform::ReadRecords read = batchesOf({
      recordsOf({{".", DT_DIR}, {"..", DT_DIR}, {"file", DT_UNKNOWN}, {"gone", DT_UNKNOWN}}),
      recordsOf({{"sub", DT_UNKNOWN}, {"typed", DT_REG}, {"typed-folder", DT_DIR}, {"link", DT_LNK}}),
  });
  const platform::Listing listing = platform::readFolder(folder_, path_, buffer_, read);
  EXPECT_FALSE(listing.error.has_value());
  EXPECT_EQ(namesOf(listing), (std::vector<std::pair<std::string, bool>>{
                                  {"file", false}, {"link", false}, {"sub", true}, {"typed", false}, {"typed-folder", true}}));
}

TEST_F(FolderListing, OnlyAFailedReadFailsTheListing) {
  const struct {
    const char* what;
    std::vector<std::vector<char>> batches;
  } cases[] = {
      {"a read failing part way", {recordsOf({{"file", DT_REG}}), {}}},
      {"a record of no length", {std::vector<char>(32, 0)}},
      {"a record longer than the batch", {cut(recordsOf({{"file", DT_REG}}), 8)}},
      {"a batch shorter than a record's head", {cut(recordsOf({{"file", DT_REG}}), 16)}},
  };
  // The "file" record is 24 bytes long: cut by 8, it claims more than the 16 left; cut by 16, the
  // 8 left end before its length field. In the first case a good record precedes the failure, and
  // the listing must still come back empty.
  for (const auto& c : cases) {
    const platform::Listing listing = platform::readFolder(folder_, path_, buffer_, batchesOf(c.batches));
    ASSERT_TRUE(listing.error.has_value()) << c.what;
    EXPECT_EQ(listing.error->path, path_) << c.what;
    EXPECT_EQ(listing.size(), 0u) << c.what;
  }
}

TEST_F(FolderListing, TheSystemsOwnListingReadsTheFolderWholeEachTime) {
  // Both rounds share one descriptor, whose position the first leaves at the end, so the second
  // finds entries only if the listing starts over.
  for (int time = 0; time < 2; ++time) {
    const platform::Listing listing = platform::readFolder(folder_, path_, buffer_);
    EXPECT_FALSE(listing.error.has_value());
    EXPECT_EQ(namesOf(listing), (std::vector<std::pair<std::string, bool>>{{"file", false}, {"sub", true}}));
  }
}

}  // namespace
