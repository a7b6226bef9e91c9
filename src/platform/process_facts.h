#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What the program learns once about the process it runs in, read when it starts and handed as
// one value to the code that acts on the tree, which never asks the system for it again.
struct ProcessFacts {
  // The Windows program runs under Wine rather than on Windows: its folder stack then guards
  // against Wine's ways (links followed whatever it is asked, calls resolved by path text).
  // Always false for the Linux program.
  bool underWine = false;
  // Under Wine, the id of the program's own Linux process on the host, whose working directory,
  // mount table and environment tell what Wine hides: finding it lists /proc, which costs Wine a
  // status for each entry listed. None elsewhere, or when it cannot be told.
  std::optional<std::uint32_t> hostProcessId;
  // Under Wine, the Linux path of the mount table of the mount namespace Wine's server opens
  // files in, its own or the program's; none elsewhere, or when it cannot be told.
  std::optional<std::string> hostMountTable;
};

// The facts of this process, as the system tells them now.
ProcessFacts processFacts();

}  // namespace platform
