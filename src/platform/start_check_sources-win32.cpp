#include <optional>

#include "platform/start_check_sources.h"
#include "platform/windows_folders-win32.h"
#include "platform/wine_linux_host-win32.h"

namespace platform {

// Under Wine the program is judged as a Windows program and as a Linux one: the Linux host's
// homes and system folders are this machine's too.
struct StartCheckSources::Systems {
  WindowsFolders windows;
  std::optional<WineLinuxHost> host;

  Systems(const StartFolder& start, const ProcessFacts& facts, ChainComparison comparison)
      : windows(start, facts.underWine, comparison == ChainComparison::statusFirst) {
    if (facts.underWine) host.emplace(start, comparison == ChainComparison::statusFirst);
  }
};

StartCheckSources::StartCheckSources(const StartFolder& start, const ProcessFacts& facts, ChainComparison comparison)
    : systems_(std::make_unique<Systems>(start, facts, comparison)) {}
StartCheckSources::~StartCheckSources() = default;

bool StartCheckSources::chainsUnchanged() const {
  return systems_->windows.chainUnchanged() && (!systems_->host || systems_->host->chainUnchanged());
}

start_check::Sources StartCheckSources::sources() {
  return {systems_->host ? &*systems_->host : nullptr, &systems_->windows};
}

}  // namespace platform
