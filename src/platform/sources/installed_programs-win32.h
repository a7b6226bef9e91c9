#pragma once

#include <string>
#include <vector>

namespace platform {

// The folders the system records as programs' installations (an uninstaller's InstallLocation),
// for the machine and the user, as Windows paths. They open only a program's own folder in
// AppData\Local, so they are read only for a start there (start: its Windows path); none
// elsewhere.
std::vector<std::string> installedProgramFolders(const std::string& start);

}  // namespace platform
