#pragma once

#include <cstddef>

namespace linux_texts {

// The largest file of the host a source reads (a password file of a million users is a tenth of
// it); a larger one cannot be told, rather than be read in part.
inline constexpr std::size_t kLargestHostFile = 64 << 20;

}  // namespace linux_texts
