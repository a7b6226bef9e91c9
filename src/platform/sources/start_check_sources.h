#pragma once

#include <memory>

#include "platform/process_facts.h"
#include "platform/start/start_folder.h"
#include "start_check/start_judgement.h"

namespace platform {

// How the folders the sources name are told apart from the start's chain. Under Wine an
// identity costs round trips to Wine's server, and a folder whose status (times, whether it is
// a folder) is none of the chain's folders' is none of them, as long as the chain's folders do
// not change meanwhile; identityOnly compares identities alone, as the other systems always do.
enum class ChainComparison { statusFirst, identityOnly };

// The sources the start check asks on this system about the start held: the Linux host on
// Linux and under Wine, the Windows program's own system on Windows.
class StartCheckSources {
 public:
  StartCheckSources(const StartFolder& start, const ProcessFacts& facts, ChainComparison comparison);
  ~StartCheckSources();
  StartCheckSources(const StartCheckSources&) = delete;
  StartCheckSources& operator=(const StartCheckSources&) = delete;

  start_check::Sources sources();
  // True when no folder of a chain changed since the statuses told folders apart: what they
  // told still holds. Asked once the judgement is made.
  bool chainsUnchanged() const;

 private:
  struct Systems;
  std::unique_ptr<Systems> systems_;
};

}  // namespace platform
