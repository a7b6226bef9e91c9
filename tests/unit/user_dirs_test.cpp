/*
 * Hands the text of an xdg-user-dirs settings file and a home folder to userFoldersIn and compares
 * the whole list returned, so order and repeats count as much as the paths. Both are plain
 * arguments: no settings file is read and no folder has to exist.
 */
#include "start_check/user_dirs.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// A refused line adds no entry at all, not an empty one, hence the rows expecting {}.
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
      {"XDG_DOCUMENTS_DIR=\"Documents\"\nXDG_DESKTOP_DIR=\"$HOMEDIR/x\"\nXDG_MUSIC_DIR=\"${HOMEDIR}/m\"\n", {}},  // no other forms
      // As shells write it too: braces, an export, no quotes.
      {"XDG_MUSIC_DIR=\"${HOME}/m\"\nexport XDG_VIDEOS_DIR=$HOME/v\n\texport\tXDG_DESKTOP_DIR=\"${HOME}\"\n",
       {"/home/u/m", "/home/u/v", "/home/u"}},
      {"exportXDG_MUSIC_DIR=\"$HOME/m\"\nexport\n", {}},
      {"XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\nXDG_PUBLICSHARE_DIR=\"/srv/public\"\n", {"/home/u/Vorlagen", "/srv/public"}},
      {"XDG_DOCUMENT_DIR=\"$HOME/x\"\nXDG_TEMPLATE_DIR=\"$HOME/y\"\nHOME=/x\n", {}},  // not one of the eight
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", {}},
      {"XDG_DESKTOP_DIR\n=\"/x\"\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Rows carry no name, so the settings text itself tells which one failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(start_check::userFoldersIn(c.text, "/home/u"), c.folders);
  }
  // A home ending in a slash must not double it: "/home/u/" with $HOME/D gives /home/u/D.
  EXPECT_EQ(start_check::userFoldersIn("XDG_DESKTOP_DIR=\"$HOME/D\"", "/home/u/"), Strings{"/home/u/D"});
}

}  // namespace
