#pragma once

#include <optional>
#include <string>

#include "platform/start/working_directory.h"

namespace platform {

// The Linux program's working directory as the shell that started it named it, links not
// resolved ("~/Lib/steamapps/common" where steamapps is a link to another drive), when that name
// still leads to the folder the process stands in; none otherwise. (Under Wine the host's view
// asks it of the host: see WineLinuxHost::shellsName.)
std::optional<std::string> namedWorkingDirectory();

}  // namespace platform
