#pragma once

#include <optional>
#include <string>

namespace platform {

// The working directory exactly as the system reports it, at any length; the empty text when
// the system cannot tell.
std::string workingDirectory();

// The Linux program's working directory as the shell that started it named it, links not
// resolved ("~/Lib/steamapps/common" where steamapps is a link to another drive), when that name
// still leads to the folder the process stands in; none otherwise. (Under Wine the host's view
// asks it of the host: see WineLinuxHost::shellsName.)
std::optional<std::string> namedWorkingDirectory();

}  // namespace platform
