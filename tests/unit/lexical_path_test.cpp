#include "text/lexical_path.h"

#include <gtest/gtest.h>

namespace {

TEST(LexicalPath, ALinuxPathInPlainForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u", "/home/u"},
      {"/home/u/", "/home/u"},
      {"/home//u", "/home/u"},
      {"//home///u//", "/home/u"},
      {"/home/./u/.", "/home/u"},
      {"/home/x/../u", "/home/u"},
      {"/home/u/Games/..", "/home/u"},
      {"/../home/u", "/home/u"},  // nothing lies above the root
      {"/..", "/"},
      {"/", "/"},
      {"//", "/"},
      {"/./", "/"},
      {"/home/u...", "/home/u..."},  // only "." and ".." themselves are special
      {"/home/.u/..u", "/home/.u/..u"},
      {"/home/a\\b/", "/home/a\\b"},  // a backslash is part of a Linux name
      {"home/u/", "home/u/"},          // not an absolute Linux path: as it is
      {"C:\\Users\\u\\", "C:\\Users\\u\\"},
      {"", ""},
  };
  for (const auto& [path, normal] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(text::lexicallyNormal(path), normal);
  }
}

TEST(LexicalPath, ANameJoinsAFolderWithOneSlash) {
  EXPECT_EQ(text::joinedPath("/home/u", ".config"), "/home/u/.config");
  EXPECT_EQ(text::joinedPath("/home/u/", ".config"), "/home/u/.config");
  EXPECT_EQ(text::joinedPath("/", "Desktop"), "/Desktop");
}

}  // namespace
