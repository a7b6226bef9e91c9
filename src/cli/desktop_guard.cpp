#include "cli/desktop_guard.h"

namespace cli {

bool isDesktopLaunch(const LaunchFacts& facts) {
  using State = platform::ParentProcess::State;
  const bool running = facts.parent.state == State::running;
  if (running && facts.parent.imageName == kDesktopShellImageName) return true;
  if (!facts.underWine || !facts.consoleOfItsOwn) return false;
  return facts.parent.state == State::ended || (running && facts.parent.imageName == kWineStartImageName);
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
