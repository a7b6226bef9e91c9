#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names along a path in the system's own form, the top one first: "D:\Lib\steamapps"
// gives "D:", "Lib", "steamapps", and "/home/u" gives "home", "u". A prefix that only says
// how the path is to be taken ("\\?\") is no name.
std::vector<std::string> namesAlong(std::string_view path);

// The path of the folder at path as the system resolves it, links followed; none when it
// cannot tell.
std::optional<std::string> resolvedPath(const std::string& path);

// True when the folder at path holds an entry called name, in any letter case, that leads to
// a folder (a link to one included).
bool holdsFolderNamedAnyCase(const std::string& path, std::string_view name);

}  // namespace platform
