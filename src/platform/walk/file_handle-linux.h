#pragma once

#include <optional>
#include <string>

namespace platform {

// The file system's own handle for an open object, and the mount it was taken through.
struct FileHandle {
  int type = 0;
  int mount = 0;
  std::string bytes;
  bool operator==(const FileHandle&) const = default;
};

// The handle of the open object; none, with errno set, where the file system gives no handles
// (EOPNOTSUPP) or the call is refused.
std::optional<FileHandle> handleOf(int object);

}  // namespace platform
