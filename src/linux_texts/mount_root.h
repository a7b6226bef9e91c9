#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linux_texts {

// Where a folder lies, as the system tells it.
struct FolderPlace {
  std::uint64_t device;
  std::uint64_t inode;
  std::optional<std::uint64_t> mountId;  // none where the system cannot name mounts
};

enum class StartMount {
  none,            // the start is a folder of the file system it lies on
  fileSystemRoot,  // the root of a mounted file system: a USB drive, a partition
  boundFolder,     // a folder of a file system mounted there by a bind mount (handed into a container)
};

// What is mounted at the starting folder (start: its path; here: the folder; parent: what
// ".." leads to). The mount table (mountInfo, the text of /proc/self/mountinfo, none when it
// cannot be read) tells a file system's root from a bound folder.
StartMount mountAtStart(std::string_view start, const FolderPlace& here, const FolderPlace& parent,
                        const std::optional<std::string>& mountInfo);

}  // namespace linux_texts
