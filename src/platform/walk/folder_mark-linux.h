#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/walk/file_handle-linux.h"

namespace platform {

// What tells an open folder from every other folder that has been or will be on its file
// system. Device and inode alone do not: once a folder is gone, the file system hands its inode
// number to the next one made (ext4 at once). So the mark also holds what is never handed out
// again: the file system's own handle for the folder, which carries the inode's generation, and
// the time the folder was made.
struct FolderMark {
  dev_t device = 0;
  ino_t inode = 0;
  std::optional<FileHandle> handle;  // none where the file system gives no handles
  std::optional<std::pair<std::int64_t, std::uint32_t>> birth;  // seconds and nanoseconds
  bool operator==(const FolderMark&) const = default;
};

// The mark of the open folder; none when the system tells neither its handle nor its birth, so
// that nothing could tell it from a folder made later with its number.
std::optional<FolderMark> markOf(int folder);

}  // namespace platform
