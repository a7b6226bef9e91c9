#pragma once

#include "platform/process/process.h"
#include "platform/process_facts.h"

namespace cli {

inline constexpr const char* kDesktopLaunchNotice =
    "This is a command line tool.\n\nYou need to open cmd.exe and run it from there.\n";
inline constexpr unsigned kDesktopLaunchWaitSeconds = 5;
inline constexpr const char* kDesktopShellImageName = "explorer.exe";
// What a Linux desktop runs under Wine to open a Windows program: "wine start /unix FILE.exe".
inline constexpr const char* kWineStartImageName = "start.exe";

// What the system tells of how the program was started.
struct LaunchFacts {
  platform::ParentProcess parent;
  bool consoleOfItsOwn = false;
  bool underWine = false;
};

// True when the parent is the desktop shell, matched by its exact image name. Under Wine also
// a start through Wine's start command into a console of the program's own: the command a
// Linux desktop runs for a double-click. That command returns without waiting for the program,
// so by the time the program asks, its parent may already have gone. A start typed in a
// console shares that console (or has none, its streams redirected), Wine's start.exe that
// looks up a name typed without ".exe" ("wine tarnSweep") waits in the same console, and a
// start.exe that another program started ("start /wait" typed in cmd) is not the desktop's,
// which a Linux process starts (through a start.exe of its own). Anything else the system
// cannot tell counts as a start from a command prompt.
bool isDesktopLaunch(const LaunchFacts& facts);

bool startedFromDesktop(const platform::ProcessFacts& facts);

// Started by a double-click, the program explains itself, leaves the notice on screen for a
// moment and ends with status 1 before it looks at anything else. Otherwise returns at once.
void desktopLaunchGuard(const platform::ProcessFacts& facts);

}  // namespace cli
