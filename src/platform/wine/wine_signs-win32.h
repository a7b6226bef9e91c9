#pragma once

#include <span>

namespace platform {

// A trace that only Wine leaves in the processes it runs; on Windows none of them is there.
struct WineSign {
  const char* name;  // what is looked for: an export, a key, a path, a variable
  bool (*present)();
};

// Every sign the program looks for, each found on its own way: exports of Wine's own system
// libraries, its registry key, its namespace of Unix paths, the variables it sets for every
// program. A Wine build may hide some of them from programs (its version export, say).
std::span<const WineSign> wineSigns();

// Any one sign means Wine, so hiding one does not turn off what the program does only there.
bool recognisesWine(std::span<const WineSign> signs);

}  // namespace platform
