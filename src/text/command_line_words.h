#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// A Windows command line split into its words by the rules the system's own splitter keeps,
// the program's name first: that word ends at the next quote when it starts with one, else at
// the next space or tab, and knows no escapes; after it, backslashes count only before a quote,
// quotes open and close quoted text, and a third quote in a row is a literal one.
std::vector<std::u16string> commandLineWords(std::u16string_view line);

}  // namespace text
