#pragma once

#include <string>

#include "start_check/role.h"

namespace start_check {

// Under Wine, what can be wrong with a start whatever folder it is.
enum class WineStartProblem {
  notWhereTheProcessStands,  // the folder Wine names is not the one the Linux process stands in
  lookalike,                 // a folder on its path has a sibling Wine names alike ("game" and "game.")
  lookalikeUnknown,          // whether it has cannot be told (a name that is not UTF-8, a folder not listable)
  tooLongToEnter,            // Wine could not enter the Linux folder (its Windows path too long) and started elsewhere
  serverMountsUnknown,       // whether Wine's server sees the program's mounts, and which, cannot be told
};

// A check that could not be carried out: whether the start is a folder of this role cannot be
// told, for this reason.
struct Undecided {
  Role question;
  std::string reason;
  bool operator==(const Undecided&) const = default;
};

// What the start check finds: nothing against a sweep, the folder's role, a problem of the
// start under Wine, or a check it could not carry out; each but the first refuses, and in this
// order one says more than the next.
struct Verdict {
  enum class Kind { sweep, undecided, wineStartProblem, role };

  Verdict() = default;
  Verdict(Role found, std::string folder = {}) : kind(Kind::role), role(found), where(std::move(folder)) {}
  Verdict(WineStartProblem found) : kind(Kind::wineStartProblem), problem(found) {}
  Verdict(Undecided found) : kind(Kind::undecided), undecided(std::move(found)) {}
  bool operator==(const Verdict&) const = default;

  Kind kind = Kind::sweep;
  Role role = Role::fileSystemRoot;  // for a role
  std::string where;                 // for an area's role: the folder the player knows the area by
  WineStartProblem problem = WineStartProblem::notWhereTheProcessStands;  // for a problem
  Undecided undecided{};             // for a check not carried out
  // Under Wine, the Windows folder of the prefix the program runs in, where Wine starts a
  // program it could not start in the folder asked for: a player may never have chosen it.
  bool wineStartsThere = false;
};

inline bool refuses(const Verdict& verdict) { return verdict.kind != Verdict::Kind::sweep; }

// Of two verdicts the one that says more; of two roles the more telling.
Verdict stronger(const Verdict& a, const Verdict& b);

}  // namespace start_check
