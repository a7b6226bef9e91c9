#pragma once

#include <string_view>

namespace platform {

// The characters that separate the elements of a path. On Linux a backslash is an ordinary
// character of a name; Windows takes either.
inline constexpr std::string_view kLinuxPathSeparators = "/";
inline constexpr std::string_view kWindowsPathSeparators = "\\/";

// The set of the system the program is built for.
extern const std::string_view kNativePathSeparators;

}  // namespace platform
