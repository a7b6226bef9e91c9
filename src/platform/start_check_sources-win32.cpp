#include <optional>

#include "platform/process.h"
#include "platform/start_check_sources.h"
#include "platform/windows_folders-win32.h"
#include "platform/wine_linux_host-win32.h"

namespace platform {

// Under Wine the program is judged as a Windows program and as a Linux one: the Linux host's
// homes and system folders are this machine's too.
struct StartCheckSources::Systems {
  bool underWine;
  WindowsFolders windows;
  std::optional<WineLinuxHost> host;

  explicit Systems(const StartFolder& start) : underWine(runningUnderWine()), windows(start, underWine) {
    if (underWine) host.emplace(start);
  }
};

StartCheckSources::StartCheckSources(const StartFolder& start) : systems_(std::make_unique<Systems>(start)) {}
StartCheckSources::~StartCheckSources() = default;

start_check::Sources StartCheckSources::sources() {
  return {systems_->host ? &*systems_->host : nullptr, &systems_->windows};
}

bool StartCheckSources::underWine() const { return systems_->underWine; }

}  // namespace platform
