#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "start_check/answer.h"

namespace platform {

// Under Wine, the Windows path that reaches an absolute path of the Linux host: Wine's own
// "\\?\unix" names, which do not depend on the drive letters a prefix maps.
std::string linuxHostPath(std::string_view linuxPath);

// Under Wine, a Linux path of the host that reaches the folder at a Windows path (through the
// prefix's drive links, so not the folder's own canonical path); none when Wine cannot tell.
std::optional<std::string> linuxPathOf(const std::string& windowsPath);

// Under Wine, the target of the prefix's link for a drive letter ("/library/steamapps", or
// "../drive_c" relative to the prefix's dosdevices folder), as Wine's mount manager tells it;
// none when it does not.
std::optional<std::string> driveLinkTarget(wchar_t letter);

// Under Wine, the text of a regular file of the Linux host, read whole (up to a size no file
// the program reads ever reaches); none when it cannot be read.
std::optional<std::string> linuxHostFileText(std::string_view linuxPath);

// Reads an open file of the host whole, from its start whatever was read of it before, into
// text: 0, or the system error that stopped it (ERROR_FILE_TOO_LARGE past any file the program
// reads).
DWORD readFromStart(HANDLE file, std::string& text);

// The same, telling a file that plainly is not there from one that cannot be read, and why.
start_check::Answer<std::string> linuxHostFile(std::string_view linuxPath);

}  // namespace platform
