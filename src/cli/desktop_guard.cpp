#include "cli/desktop_guard.h"

#include "platform/process.h"

namespace cli {

bool startedFromDesktop() {
  const std::optional<std::string> parent = platform::parentImageName();
  return parent && *parent == kDesktopShellImageName;
}

void desktopLaunchGuard() {
  if (!startedFromDesktop()) return;
  platform::writeText(platform::Stream::error, kDesktopLaunchNotice);
  platform::sleepSeconds(kDesktopLaunchWaitSeconds);
  platform::exitProcess(1);
}

}  // namespace cli
