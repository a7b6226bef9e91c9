#include <optional>

#include "platform/sources/start_check_sources.h"
#include "platform/sources/windows_folders-win32.h"
#include "platform/sources/wine_linux_host-win32.h"
#include "platform/start/folder_path.h"

namespace platform {
namespace {

// How the folders the sources name are told apart from the start's chain. Under Wine an
// identity costs round trips to Wine's server, and a folder whose status (times, whether it is
// a folder) is none of the chain's folders' is none of them, as long as the chain's folders do
// not change meanwhile; identityOnly compares identities alone, as the other systems always do.
enum class ChainComparison { statusFirst, identityOnly };

// Under Wine the program is judged as a Windows program and as a Linux one: the Linux host's
// homes and system folders are this machine's too.
struct Systems {
  std::optional<std::string> resolvedStart;  // asked once for both
  std::optional<WineLinuxHost> host;
  WindowsFolders windows;

  Systems(const StartFolder& start, const ProcessFacts& facts, ChainComparison comparison)
      : resolvedStart(resolvedPath(start.path())),
        host(facts.underWine ? std::optional<WineLinuxHost>(std::in_place, start, resolvedStart,
                                                            comparison == ChainComparison::statusFirst, facts)
                             : std::nullopt),
        windows(start, resolvedStart, host ? &*host : nullptr, comparison == ChainComparison::statusFirst) {}
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;

  start_check::Verdict judged() { return start_check::judgeStart({host ? &*host : nullptr, &windows}); }
  // True when no folder of a chain changed since the statuses told folders apart: what they
  // told still holds. Asked once the judgement is made.
  bool chainsUnchanged() const { return windows.chainUnchanged() && (!host || host->chainUnchanged()); }
};

}  // namespace

// Under Wine folders are first told apart by status, which holds only while the start's
// chain is unchanged; when it changed meanwhile the start is judged again by identity alone.
start_check::Verdict judgeStartHere(const StartFolder& start, const ProcessFacts& facts) {
  {
    Systems byStatus(start, facts, ChainComparison::statusFirst);
    const start_check::Verdict verdict = byStatus.judged();
    if (byStatus.chainsUnchanged()) return verdict;
  }
  // A folder of the chain changed while it was judged: what the statuses told may not hold.
  return Systems(start, facts, ChainComparison::identityOnly).judged();
}

}  // namespace platform
