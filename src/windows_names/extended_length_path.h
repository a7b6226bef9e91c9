#pragma once

#include <string>
#include <string_view>

namespace windows_names {

// The classic Windows path limit is 260 units; a drive path this long or longer (in UTF-8
// bytes) is handed to the system in the extended-length form, which reaches any depth.
inline constexpr std::size_t kExtendedLengthThreshold = 248;

// "C:\a\b" -> "\\?\C:\a\b" for absolute drive paths at or above the threshold; every other
// path (short, network, relative, or holding a ".." element) comes back unchanged.
std::string systemPathForm(std::string_view path);

}  // namespace windows_names
