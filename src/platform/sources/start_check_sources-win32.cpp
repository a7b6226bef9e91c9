#include <optional>

#include "platform/sources/start_check_sources.h"
#include "platform/sources/windows_folders-win32.h"
#include "platform/sources/wine_linux_host-win32.h"
#include "platform/start/folder_path.h"

namespace platform {

// Under Wine the program is judged as a Windows program and as a Linux one: the Linux host's
// homes and system folders are this machine's too.
struct StartCheckSources::Systems {
  std::optional<std::string> resolvedStart;  // asked once for both
  std::optional<WineLinuxHost> host;
  WindowsFolders windows;

  Systems(const StartFolder& start, const ProcessFacts& facts, ChainComparison comparison)
      : resolvedStart(resolvedPath(start.path())),
        host(facts.underWine ? std::optional<WineLinuxHost>(std::in_place, start, resolvedStart,
                                                            comparison == ChainComparison::statusFirst)
                             : std::nullopt),
        windows(start, resolvedStart, host ? &*host : nullptr, comparison == ChainComparison::statusFirst) {}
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
