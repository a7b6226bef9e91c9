/*
 * Checks the choice of a role for a starting folder from a given list of protected folders, and
 * the wording of each refusal. protectedRole compares the start with each candidate, by identity
 * where both have one and otherwise by path text in plain form, and returns the most telling role
 * that matched, or nothing. refusalLine then turns a role and a path into one line. The tests
 * share one constant list of candidates and ask no real system about folders.
 */
#include "cmd/start_folder_check.h"

#include <gtest/gtest.h>

namespace {

using platform::FolderIdentity;
using platform::FolderRole;
using cmd::IdentifiedFolder;
using cmd::ProtectedCandidate;

// The two helpers make a folder with and without an identity, so each table row shows which kind
// of comparison it exercises.
IdentifiedFolder known(const char* path, const char* identity) { return {path, FolderIdentity{identity}}; }
IdentifiedFolder unknown(const char* path) { return {path, std::nullopt}; }

// Protected folders as a system might report them: the home "/h/u/" spelled through a link /h
// to /home and with a trailing separator, and two entries whose identity the system could not
// tell (identities are plain names here).
const std::vector<ProtectedCandidate> kFolders = {
    {FolderRole::aboveHome, known("/home", "home")},
    {FolderRole::aboveHome, known("/", "root")},
    {FolderRole::home, known("/h/u/", "u")},
    {FolderRole::fileSystemRoot, known("/", "root")},
    {FolderRole::userProfiles, unknown("/home")},
    {FolderRole::aboveHome, unknown("/gone")},
    {FolderRole::otherHome, unknown("/home//v/./")},   // below an unsearchable folder, oddly spelled
    {FolderRole::otherHome, unknown("/srv/w/../x/")},
};

// An empty role means the start matches no protected folder and may be swept.
struct Case {
  IdentifiedFolder start;
  std::optional<FolderRole> role;
};

TEST(StartFolderCheck, TheMostTellingRoleOfTheStartingFolderByIdentityElseByText) {
  // "/home/u" matches the entry "/h/u/" because both have identity u, while "/h/u/" with another
  // identity matches nothing although the text is the same. "/home" matches twice, as above the
  // home by identity and as the folder of profiles by text, and the second says more. The entry
  // "/srv/w/../x/" reduces to "/srv/x", so "/srv/x" is refused and "/srv/w" is not. A folder below
  // a protected one is not protected by it.
  const Case cases[] = {
      {known("/", "root"), FolderRole::fileSystemRoot},        // root and above the home: root says more
      {known("/mnt/other-root", "root"), FolderRole::fileSystemRoot},  // another name of the same folder
      {known("/home/u", "u"), FolderRole::home},               // no trailing separator, no link
      {known("/home", "home"), FolderRole::userProfiles},      // by the text of the unidentified entry
      {known("/gone", "gone"), FolderRole::aboveHome},         // by text: the entry has no identity
      {known("/h/u/", "elsewhere"), std::nullopt},             // same text, another folder: identity decides
      {known("/home/u/Games/g", "game"), std::nullopt},        // below the home
      {unknown("/h/u/"), FolderRole::home},                    // no identity for the start: by text
      {unknown("/h/u"), FolderRole::home},                     // ... in plain form
      {unknown("/home/u"), std::nullopt},                      // ... which follows no link
      {known("/home/v", "v"), FolderRole::otherHome},          // the entry's text in plain form
      {known("/srv/x", "x"), FolderRole::otherHome},
      {known("/srv/w", "w"), std::nullopt},
      {known("/home/v/Games", "g"), std::nullopt},
      {unknown("/"), FolderRole::fileSystemRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.path);
    EXPECT_EQ(cmd::protectedRole(c.start, kFolders), c.role);
  }
}

TEST(StartFolderCheck, TheOrderOfTheFoldersDoesNotChooseTheRole) {
  // A copy is turned, since the shared list is constant and the other tests rely on its order.
  std::vector<ProtectedCandidate> folders = kFolders;
  for (std::size_t turn = 0; turn < folders.size(); ++turn) {
    // Each turn moves the first entry to the end, so every entry leads the list once. The two
    // entries for "/" thereby meet in both orders, and so do the two for "/home", which would
    // expose a rule that takes the first or the last match.
    std::rotate(folders.begin(), folders.begin() + 1, folders.end());
    EXPECT_EQ(cmd::protectedRole(known("/", "root"), folders), FolderRole::fileSystemRoot);
    EXPECT_EQ(cmd::protectedRole(known("/home", "home"), folders), FolderRole::userProfiles);
  }
  // With no candidates there is nothing to match, so even the root gets no role; the protection
  // comes wholly from the list passed in.
  EXPECT_EQ(cmd::protectedRole(known("/", "root"), {}), std::nullopt);
}

TEST(StartFolderCheck, EachRefusalIsOneLineThatSaysWhy) {
  // The wording is part of what users see and is compared in full, line end included, so changing
  // a text or adding a role means changing this table as well.
  const std::pair<FolderRole, const char*> cases[] = {
      {FolderRole::fileSystemRoot, "Error: refusing to sweep P: it is the root of the file system\n"},
      {FolderRole::driveRoot, "Error: refusing to sweep P: it is the root of a drive\n"},
      {FolderRole::shareRoot, "Error: refusing to sweep P: it is the root of a network share\n"},
      {FolderRole::windows, "Error: refusing to sweep P: it is the Windows folder\n"},
      {FolderRole::system, "Error: refusing to sweep P: it is the system folder\n"},
      {FolderRole::programFiles, "Error: refusing to sweep P: it is a Program Files folder\n"},
      {FolderRole::userProfiles, "Error: refusing to sweep P: it is the folder of user profiles\n"},
      {FolderRole::home, "Error: refusing to sweep P: it is your home folder\n"},
      {FolderRole::aboveHome, "Error: refusing to sweep P: it is above your home folder\n"},
      {FolderRole::otherHome, "Error: refusing to sweep P: it is a user's home folder\n"},
      {FolderRole::personalFolder, "Error: refusing to sweep P: it is a personal folder such as Desktop or Documents\n"},
      {FolderRole::applicationData, "Error: refusing to sweep P: it is a folder of application settings and data\n"},
      {FolderRole::steamFolder, "Error: refusing to sweep P: it is Steam's own folder\n"},
      {FolderRole::mountRoot, "Error: refusing to sweep P: it is the root of a mounted file system\n"},
      {FolderRole::osFolder, "Error: refusing to sweep P: it is a folder of the operating system\n"},
      {FolderRole::wineLookalike, "Error: refusing to sweep P: it is a folder Wine cannot tell apart from another one (a "
                                  "folder on its path has a sibling whose name ends in one more dot)\n"},
      {FolderRole::wineLookalikeUnknown, "Error: refusing to sweep P: it is a folder Wine may not tell apart from another one "
                                         "(a name on its path is not UTF-8, or a folder on it cannot be listed)\n"},
  };
  for (const auto& [role, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(cmd::refusalLine("P", role, false), expected);
    // The last argument says whether the program runs under Wine. It must leave the other lines
    // unchanged; the Windows folder is left out here because its line gains an explanation, which
    // the next test compares.
    if (role != FolderRole::windows) {
      EXPECT_EQ(cmd::refusalLine("P", role, true), expected);
    }
  }
}

TEST(StartFolderCheck, UnderWineTheWindowsFolderIsExplained) {
  // Wine falls back to the Windows folder when it cannot enter the one asked for, so the user may
  // see this refusal without having chosen that folder. The added words tell them why.
  EXPECT_EQ(cmd::refusalLine("C:\\windows", FolderRole::windows, true),
            "Error: refusing to sweep C:\\windows: it is the Windows folder (Wine starts a program there when it "
            "cannot enter the folder it was started in)\n");
}

TEST(StartFolderCheck, APathThatWouldBreakTheLineIsQuoted) {
  // A raw line break would turn one refusal into two lines, so the path is quoted and the break is
  // written as an escape.
  EXPECT_EQ(cmd::refusalLine("/home/a\nb", FolderRole::home, false),
            "Error: refusing to sweep \"/home/a\\nb\": it is your home folder\n");
  // Backslashes and letters beyond ASCII do not disturb the line, so an ordinary Windows path is
  // shown as it is, without quotes or doubled backslashes.
  EXPECT_EQ(cmd::refusalLine("C:\\Users\\J\xC3\xBCrgen", FolderRole::home, false),
            "Error: refusing to sweep C:\\Users\\J\xC3\xBCrgen: it is your home folder\n");
}

}  // namespace
