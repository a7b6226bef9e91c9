#pragma once

#include <string>
#include <variant>

#include "start_check/role.h"

namespace start_check {

// Under Wine, what can be wrong with a start whatever folder it is.
enum class WineStartProblem {
  notWhereTheProcessStands,  // the folder Wine names is not the one the Linux process stands in
  lookalike,                 // a folder on its path has a sibling Wine names alike ("game" and "game.")
  lookalikeUnknown,          // whether it has cannot be told (a name that is not UTF-8, a folder not listable)
};

// A check that could not be carried out: whether the start is a folder of this role cannot be
// told, for this reason.
struct Undecided {
  Role question;
  std::string reason;
  bool operator==(const Undecided&) const = default;
};

// What the start check finds: nothing against a sweep, the folder's role, a problem of the
// start under Wine, or a check it could not carry out. Each of the last three refuses.
using Verdict = std::variant<std::monostate, Role, WineStartProblem, Undecided>;

inline bool refuses(const Verdict& verdict) { return !std::holds_alternative<std::monostate>(verdict); }

}  // namespace start_check
