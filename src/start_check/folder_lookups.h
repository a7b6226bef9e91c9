#pragma once

#include <optional>
#include <span>
#include <string>

#include "start_check/answer.h"
#include "start_check/folder_identity.h"
#include "start_check/folder_rules.h"

namespace start_check {

// What tells what the folder at a path is known by, links followed; none when it cannot tell.
// An identity is only ever compared with those of the start's chain, so a folder the source
// knows to be none of the chain's folders may be given one of its own that equals none of them.
class FolderIdentifier {
 public:
  virtual ~FolderIdentifier() = default;
  virtual std::optional<FolderIdentity> identify(const std::string& path) = 0;
};

// What tells whether a folder holds every one of entries, a link to one counting as what it
// leads to; names match in any letter case where anyCase says so (a system whose names always
// do may pass over it).
class FolderContents {
 public:
  virtual ~FolderContents() = default;
  virtual Answer<bool> holds(const std::string& folder, std::span<const Entry> entries, bool anyCase) = 0;
};

}  // namespace start_check
