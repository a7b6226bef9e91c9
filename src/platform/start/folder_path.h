#pragma once

#include <optional>
#include <string>

namespace platform {

// The path of the folder at path as the system resolves it, links followed; none when it
// cannot tell.
std::optional<std::string> resolvedPath(const std::string& path);

}  // namespace platform
