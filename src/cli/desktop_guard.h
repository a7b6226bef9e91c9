#pragma once

namespace cli {

inline constexpr const char* kDesktopLaunchNotice =
    "This is a command line tool.\n\nYou need to open cmd.exe and run it from there.\n";
inline constexpr unsigned kDesktopLaunchWaitSeconds = 5;
inline constexpr const char* kDesktopShellImageName = "explorer.exe";

// True when the parent process is the desktop shell, matched by its exact image name. Anything
// the system cannot tell counts as a start from a command prompt.
bool startedFromDesktop();

// Started by a double-click, the program explains itself, leaves the notice on screen for a
// moment and ends with status 1 before it looks at anything else. Otherwise returns at once.
void desktopLaunchGuard();

}  // namespace cli
