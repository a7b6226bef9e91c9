/*
 * Builds a small tree under the temporary folder and holds identifyFolder to what its callers can
 * rely on. Paths that lead to the same folder must compare equal however they are spelled, while a
 * sibling and a subfolder must differ. A missing path and an empty one must give no identity.
 */
#include "platform/start/folder_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
  // u8string gives char8_t units in C++20, which do not convert to std::string, so the bytes are
  // copied one by one.
  const std::u8string units = path.u8string();
  return std::string(units.begin(), units.end());
}

TEST(FolderIdentity, EverySpellingOfAFolderIsThatFolderAndNoOther) {
  const fs::path base = fs::temp_directory_path() / ("tarnsweep-identity-" + std::to_string(std::random_device{}()));
  fs::create_directories(base / "game" / "sub");
  fs::create_directories(base / "other");
  const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
  const std::string game = text(base / "game");
  const std::optional<platform::FolderIdentity> identity = platform::identifyFolder(game);
  ASSERT_TRUE(identity);
  for (const std::string& spelling : {game + separator, game + separator + "." + separator,
                                      text(base / "game" / "sub") + separator + "..", text(base / "other" / ".." / "game")}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(platform::identifyFolder(spelling), identity);
  }
  // Where letter case does not tell names apart, another case is the same folder too.
  const std::optional<platform::FolderIdentity> upper = platform::identifyFolder(text(base / "GAME"));
  // Where case matters, GAME does not exist and gives no identity, which passes too.
  EXPECT_TRUE(!upper || *upper == *identity);
  EXPECT_NE(platform::identifyFolder(text(base / "other")), identity);
  EXPECT_NE(platform::identifyFolder(text(base / "game" / "sub")), identity);
  EXPECT_EQ(platform::identifyFolder(text(base / "missing")), std::nullopt);
  EXPECT_EQ(platform::identifyFolder(""), std::nullopt);
  fs::remove_all(base);
}

}  // namespace
