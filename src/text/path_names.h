#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// The names a path holds between its separators, the top one first; empty names (doubled or
// trailing separators) are none.
std::vector<std::string> namesSeparatedBy(std::string_view path, std::string_view separators);

// The same, as views into text: the words of a line, the options of a list.
std::vector<std::string_view> partsSeparatedBy(std::string_view text, std::string_view separators);

}  // namespace text
