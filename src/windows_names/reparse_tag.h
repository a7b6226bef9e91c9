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

// The attribute bits of a folder and of a reparse point, as the system gives them.
inline constexpr std::uint32_t kFolderAttribute = 0x10;
inline constexpr std::uint32_t kReparsePointAttribute = 0x400;

// True when an entry with these attributes (and, on a reparse point, this tag) is a folder the
// walk may enter: a folder, and no link, junction or other place named elsewhere.
bool isFolderItself(std::uint32_t attributes, std::uint32_t reparseTag);

}  // namespace windows_names
