// Whose a listed home is, as both programs tell it: the Linux program of the homes the password
// file lists, the Windows program of the profiles the system lists.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "start_check/homes_by_owner.h"

namespace {

using start_check::ListedHome;
using Views = std::vector<std::string_view>;

// One row of the table: the listed homes and the environment's home go in, and the two lists
// expected back come out.
struct Case {
  const char* name;
  std::vector<ListedHome> listed;
  // With nullopt only the listed flags decide; a named home counts as the caller's even if it is
  // unlisted or listed as another's.
  std::optional<std::string_view> named;
  // Compared as whole vectors, so order and repeats count as well as membership.
  Views own, others;
};

TEST(HomesByOwner, TheCallersAreTheirAccountsAndTheEnvironmentsEveryOtherListedOneIsAnothers) {
  // Being the caller's wins over being another's: /root listed first with false, then with true,
  // ends up in own alone. Repeats collapse in own but stay in others, as /b, /a, /b shows.
  const Case cases[] = {
      {"by account", {{"/home/me", true}, {"/home/alice", false}}, std::nullopt, {"/home/me"}, {"/home/alice"}},
      {"the environment's, listed for no one", {{"/home/alice", false}}, "/srv/me", {"/srv/me"}, {"/home/alice"}},
      {"the environment's, listed for another account", {{"/home/shared", false}}, "/home/shared", {"/home/shared"}, {}},
      {"a home two accounts share", {{"/root", false}, {"/root", true}}, std::nullopt, {"/root"}, {}},
      {"each of the caller's once", {{"C:\\Users\\me", true}, {"C:\\Users\\me", true}}, "C:\\Users\\me", {"C:\\Users\\me"}, {}},
      {"a player's and the caller's", {{"/root", true}, {"/home/player", true}}, "/root", {"/root", "/home/player"}, {}},
      {"others in their order, each time listed", {{"/b", false}, {"/a", false}, {"/b", false}}, std::nullopt, {}, {"/b", "/a", "/b"}},
      {"none of them", {}, std::nullopt, {}, {}},
  };
  for (const Case& c : cases) {
    // The rows share one test and a failed EXPECT_EQ doesn't stop the loop, so the trace tells
    // which row failed.
    SCOPED_TRACE(c.name);
    const start_check::HomesByOwner homes = start_check::homesByOwner(c.listed, c.named);
    EXPECT_EQ(homes.own, c.own);
    EXPECT_EQ(homes.others, c.others);
  }
}

}  // namespace
