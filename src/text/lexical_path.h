#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// The plain form of an absolute Linux path by its text alone: repeated and trailing slashes
// go, "." elements go, ".." takes the element before it away ("/" stays "/"). Links are not
// looked at, so this is only for comparing texts where the folders cannot be examined. A text
// that does not start with "/" (a relative path, a Windows path) is returned as it is.
std::string lexicallyNormal(std::string_view path);

// "/a" and "b" give "/a/b"; a trailing slash of the first is not doubled.
std::string joinedPath(std::string_view folder, std::string_view name);

// The folder above a path by its text ("/a/b" gives "/a", "C:\a" gives "C:\"); none at a root.
std::optional<std::string> parentByText(std::string_view path);
// The same, as a part of path.
std::optional<std::string_view> parentTextOf(std::string_view path);

}  // namespace text
