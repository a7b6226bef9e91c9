#pragma once

#include <cstdint>

namespace windows_names {

// The tag bit Windows sets on every reparse point that names another place (symbolic links,
// junctions and mount points, and any later kind that works the same way).
inline constexpr std::uint32_t kNameSurrogateBit = 0x20000000;

// True when a folder carrying this reparse tag leads somewhere else and must never be entered:
// every name surrogate, and the tag 0 that Wine gives a Unix link to a folder (no real reparse
// point carries it). Any other tag (a cloud placeholder, deduplicated data) is the folder itself.
bool reparseTagLeadsElsewhere(std::uint32_t tag);

}  // namespace windows_names
