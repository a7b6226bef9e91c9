#pragma once

#include <optional>
#include <string>
#include <vector>

#include "start_check/answer.h"
#include "start_check/folder_identity.h"

namespace start_check {

struct ChainFolder {
  std::string path;                        // as the system resolves it, links followed
  std::optional<FolderIdentity> identity;  // none when the system cannot tell
};

// The start and the folders above it as they are on disk: folders[0] is the start, each next
// one the folder above, the last the root the system names (the file system's, a drive's, a
// share's). names are those below that root, top first: the path from folders[k] down to the
// start is the last k of them.
struct FolderChain {
  std::vector<ChainFolder> folders;
  std::vector<std::string> names;
  // Other texts the start is known by (as the system reports it, as the shell entered it):
  // compared where a folder's identity is not known.
  std::vector<std::string> alsoKnownAs;
};

}  // namespace start_check
