#pragma once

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

}  // namespace text
