#include "cli/desktop_guard.h"

#include <gtest/gtest.h>

namespace {

using State = platform::ParentProcess::State;

struct Case {
  const char* what;
  State parent;
  const char* image;
  bool consoleOfItsOwn;
  bool underWine;
  bool desktop;
  const char* starter = "";  // the image that started the parent
};

const Case kCases[] = {
    {"the desktop shell", State::running, "explorer.exe", false, false, true},
    {"the desktop shell under Wine", State::running, "explorer.exe", false, true, true},
    {"the desktop shell, its name in other letters", State::running, "Explorer.exe", true, true, false},
    {"a command prompt", State::running, "cmd.exe", false, false, false},
    {"a command prompt's console under Wine", State::running, "cmd.exe", false, true, false},
    {"a console of its own from a prompt", State::running, "cmd.exe", true, true, false},
    {"a parent that has gone, on Windows", State::ended, "", true, false, false},
    {"no parent, on Windows", State::unknown, "", true, false, false},
    {"start.exe on Windows", State::running, "start.exe", true, false, false},
    // A Linux desktop's double-click: Wine's start, which has usually gone by now.
    {"Wine's start into a console of its own", State::running, "start.exe", true, true, true},
    {"Wine's start, gone, into a console of its own", State::ended, "", true, true, true},
    // Wine's start.exe that looks up a name typed without ".exe" shares its console, or has none.
    {"Wine's start in the same console", State::running, "start.exe", false, true, false},
    {"a parent gone, its console shared or none", State::ended, "", false, true, false},
    // Typed in a Linux console: Wine names no parent, and the console is the terminal's.
    {"a Linux process, with the terminal's console", State::unknown, "", true, true, false},
    {"a Linux process, streams redirected", State::unknown, "", false, true, false},
    {"start.exe, its name in other letters", State::running, "Start.exe", true, true, false},
    // "wine start" from Linux runs start.exe, which runs start.exe once more.
    {"Wine's start that Wine's start started", State::running, "start.exe", true, true, true, "start.exe"},
    // "start /wait" typed in cmd: Wine's start, which cmd started, into a console of its own.
    {"Wine's start that cmd started", State::running, "start.exe", true, true, false, "cmd.exe"},
    {"Wine's start that an uninstaller started", State::running, "start.exe", true, true, false, "uninst.exe"},
};

TEST(DesktopGuard, AStartIsADesktopLaunchOnlyWhenTheSystemShowsOne) {
  for (const Case& c : kCases) {
    const cli::LaunchFacts facts{{c.parent, c.image, c.starter}, c.consoleOfItsOwn, c.underWine};
    EXPECT_EQ(cli::isDesktopLaunch(facts), c.desktop) << c.what;
  }
}

}  // namespace
