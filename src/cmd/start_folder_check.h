#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_identity.h"
#include "platform/protected_folders.h"
#include "platform/start_folder.h"

namespace cmd {

// A folder, and what the system identifies it by when it can tell.
struct IdentifiedFolder {
  std::string path;
  std::optional<platform::FolderIdentity> identity;
};

struct ProtectedCandidate {
  platform::FolderRole role;
  IdentifiedFolder folder;
};

// What the starting folder is among the protected folders, the most telling role when it is
// several; none when it is none of them. Folders are compared by identity; where either
// identity is unknown, by their paths' texts in plain form (a Linux path's lexical normal form;
// other paths exactly).
std::optional<platform::FolderRole> protectedRole(const IdentifiedFolder& start,
                                                  const std::vector<ProtectedCandidate>& candidates);

// The one line that refuses a sweep of start, line end included.
std::string refusalLine(std::string_view start, platform::FolderRole role, bool underWine);

// A sweep of a folder that is never a game's installation folder (a root, the home folder or
// above, the system's own folders), or of a start folder that is not the one the process
// stands in, is refused: the reason goes to standard error and the process ends with status 1,
// touching nothing. Otherwise returns.
void startFolderGuard(const platform::StartFolder& start);

}  // namespace cmd
