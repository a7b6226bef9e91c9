#pragma once

#include <string>

namespace start_check {

// What the system knows a folder by: every path that leads to the same folder, whatever its
// spelling, links or trailing separator, yields the same identity.
struct FolderIdentity {
  std::string key;
  bool operator==(const FolderIdentity&) const = default;
};

}  // namespace start_check
