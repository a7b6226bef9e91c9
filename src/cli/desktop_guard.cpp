#include "cli/desktop_guard.h"

namespace cli {

bool isDesktopLaunch(const LaunchFacts& facts) {
  using State = platform::ParentProcess::State;
  const bool running = facts.parent.state == State::running;
  if (running && facts.parent.imageName == kDesktopShellImageName) return true;
  if (!facts.underWine || !facts.consoleOfItsOwn) return false;
  // Wine's start that a console program started ("start /wait" typed in cmd) is a console's;
  // "wine start" from Linux runs Wine's start once more from a start that has no parent.
  const std::string& starter = facts.parent.startersImageName;
  return facts.parent.state == State::ended || (running && facts.parent.imageName == kWineStartImageName &&
                                                (starter.empty() || starter == kWineStartImageName));
}

bool startedFromDesktop(const platform::ProcessFacts& facts) {
  return isDesktopLaunch({platform::parentProcess(), platform::hasConsoleOfItsOwn(), facts.underWine});
}

void desktopLaunchGuard(const platform::ProcessFacts& facts) {
  if (!startedFromDesktop(facts)) return;
  platform::writeText(platform::Stream::error, kDesktopLaunchNotice);
  platform::sleepSeconds(kDesktopLaunchWaitSeconds);
  platform::exitProcess(1);
}

}  // namespace cli
