#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// The names a path holds between its separators, the top one first; empty names (doubled or
// trailing separators) are none.
std::vector<std::string> namesSeparatedBy(std::string_view path, std::string_view separators);

}  // namespace text
