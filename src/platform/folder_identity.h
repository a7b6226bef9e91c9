#pragma once

#include <optional>
#include <string>

namespace platform {

// What the system knows a folder by: every path that leads to the same folder, whatever its
// spelling, links or trailing separator, yields the same identity.
struct FolderIdentity {
  std::string key;
  bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at path, links followed; none when the system cannot tell.
std::optional<FolderIdentity> identifyFolder(const std::string& path);

}  // namespace platform
