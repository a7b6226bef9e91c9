#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folders {

// Where a folder lies, as the system tells it.
struct FolderPlace {
  std::uint64_t device;
  std::uint64_t inode;
  std::optional<std::uint64_t> mountId;  // none where the system cannot name mounts
};

// Whether the starting folder (start: its path; here: the folder; parent: what ".." leads to)
// is the root of a mounted file system, such as a USB drive or a partition, rather than a
// folder of one. A bind mount of a folder is not: the mount table (mountInfo, the text of
// /proc/self/mountinfo, none when it cannot be read) tells the two apart.
bool startsAtFileSystemRoot(std::string_view start, const FolderPlace& here, const FolderPlace& parent,
                            const std::optional<std::string>& mountInfo);

}  // namespace folders
