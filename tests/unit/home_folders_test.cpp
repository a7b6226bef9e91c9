/*
 * Checks, without touching a disk, how a home and its settings text become a list of protected
 * folders with roles. Settings text is first read into absolute paths, then a home is expanded
 * into itself, its personal, application and Steam folders, and last a mixed list is reduced to
 * one role per path. Paths are compared as exact text throughout, so a trailing slash makes a
 * different path.
 */
#include "folders/home_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "folders/distinct_folders.h"
#include "folders/user_dirs.h"

namespace {

using platform::FolderRole;
using platform::ProtectedFolder;
using Strings = std::vector<std::string>;

// A settings line in a form that is not accepted adds no folder and raises no error, so several
// cases expect an empty list.
TEST(UserDirs, TheUserFoldersTheSettingsName) {
  const struct {
    const char* text;
    Strings folders;
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       {"/home/u/Schreibtisch", "/home/u/Dokumente"}},
      {"XDG_DOWNLOAD_DIR=\"/data/downloads\"\nXDG_MUSIC_DIR=\"$HOME\"\n", {"/data/downloads", "/home/u"}},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$x\\\\y\"\r\n", {"/home/u/My \"Pics\" $x\\y"}},  // shell escapes
      {"  XDG_VIDEOS_DIR=$HOME/Filme   # bare word\n", {"/home/u/Filme"}},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", {"/home/u/a", "/home/u/b"}},  // both count
      {"XDG_DOCUMENTS_DIR=\"Documents\"\nXDG_DESKTOP_DIR=\"$HOMEDIR/x\"\nXDG_MUSIC_DIR=\"${HOME}/m\"\n", {}},  // no other forms
      {"XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\nXDG_DOCUMENT_DIR=\"$HOME/x\"\nHOME=/x\n", {}},  // not one of the six
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", {}},
      {"XDG_DESKTOP_DIR\n=\"/x\"\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Whole lists are compared, so order and repeats count: two documents lines must give
    // /home/u/a and then /home/u/b.
    EXPECT_EQ(folders::userFoldersIn(c.text, "/home/u"), c.folders);
  }
  // The slash ending the home must not be doubled, and the last line counts even without a line
  // break after it.
  EXPECT_EQ(folders::userFoldersIn("XDG_DESKTOP_DIR=\"$HOME/D\"", "/home/u/"), Strings{"/home/u/D"});
}

// Gives the role of the first entry with exactly this path, or nullopt if there is none. A second
// entry for the same path would go unnoticed here.
std::optional<FolderRole> roleOf(const std::vector<ProtectedFolder>& folders, const std::string& path) {
  const auto found = std::find_if(folders.begin(), folders.end(), [&](const ProtectedFolder& f) { return f.path == path; });
  return found == folders.end() ? std::nullopt : std::optional(found->role);
}

TEST(HomeFolders, AHomeWithItsOwnFoldersByDefaultAndByItsSettings) {
  const std::vector<ProtectedFolder> found =
      folders::foldersOfHome("/home/u", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", FolderRole::otherHome);
  const std::pair<const char*, std::optional<FolderRole>> cases[] = {
      {"/home/u", FolderRole::otherHome},
      {"/home/u/Desktop", FolderRole::personalFolder},
      {"/home/u/Documents", FolderRole::personalFolder},
      {"/home/u/Dokumente", FolderRole::personalFolder},
      {"/home/u/Downloads", FolderRole::personalFolder},
      {"/home/u/Music", FolderRole::personalFolder},
      {"/home/u/Pictures", FolderRole::personalFolder},
      {"/home/u/Videos", FolderRole::personalFolder},
      {"/home/u/.local", FolderRole::applicationData},
      {"/home/u/.local/share", FolderRole::applicationData},
      {"/home/u/.config", FolderRole::applicationData},
      {"/home/u/.cache", FolderRole::applicationData},
      {"/home/u/.steam", FolderRole::steamFolder},
      {"/home/u/.steam/steam", FolderRole::steamFolder},
      {"/home/u/.steam/root", FolderRole::steamFolder},
      {"/home/u/.local/share/Steam", FolderRole::steamFolder},
      {"/home/u/Games", std::nullopt},  // a game's place, and everything else in the home
      {"/home/u/.local/share/Steam/steamapps/common/G", std::nullopt},
      {"/home/u/.config/unity3d", std::nullopt},
  };
  for (const auto& [path, role] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(roleOf(found, path), role);
  }
  // The table above names 16 paths with a role, so this size rules out repeats and folders the
  // table does not mention. A new default folder needs a new row and a new count.
  EXPECT_EQ(found.size(), 16u);
  // The home keeps the text it was given, slash included, while the folders below it are joined
  // with a single slash.
  EXPECT_EQ(roleOf(folders::foldersOfHome("/root/", "", FolderRole::home), "/root/"), FolderRole::home);
  EXPECT_EQ(roleOf(folders::foldersOfHome("/root/", "", FolderRole::home), "/root/.cache"), FolderRole::applicationData);
}

// The role does not depend on position: /root comes as otherHome, home and otherHome again and
// must end as home, so neither the first nor the last entry simply wins.
TEST(DistinctFolders, EachPathOnceWithItsMostTellingRoleInFirstOrder) {
  const std::vector<ProtectedFolder> found = folders::distinctFolders({
      {FolderRole::otherHome, "/root"},
      {FolderRole::aboveHome, "/home"},
      {FolderRole::home, "/root"},
      {FolderRole::userProfiles, "/home"},
      {FolderRole::osFolder, "/usr/games"},
      {FolderRole::otherHome, "/root"},
  });
  // Asserted, not just expected, because the lines below index the three elements.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].path, "/root");
  EXPECT_EQ(found[0].role, FolderRole::home);
  EXPECT_EQ(found[1].path, "/home");
  EXPECT_EQ(found[1].role, FolderRole::userProfiles);
  EXPECT_EQ(found[2].path, "/usr/games");
  EXPECT_EQ(found[2].role, FolderRole::osFolder);
}

}  // namespace
