#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace start_check {

// A home or profile the system lists, and whether the system's account of it is the caller's:
// its user id or SID is the caller's, or, started as root by a player, the player's.
struct ListedHome {
  std::string_view path;
  bool callers = false;
};

// The listed homes by whose they are: the caller's, each once, are those the system's accounts
// give the caller and the one the caller's environment names (HOME, USERPROFILE), listed or not;
// every other listed home is someone else's, in the order listed. A home listed for the caller
// and for another account too is the caller's: accounts share a home, and a profile outlives
// the account it was made for.
struct HomesByOwner {
  std::vector<std::string_view> own;
  std::vector<std::string_view> others;
};
HomesByOwner homesByOwner(std::span<const ListedHome> listed, std::optional<std::string_view> named);

}  // namespace start_check
