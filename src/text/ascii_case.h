#pragma once

#include <string_view>

namespace text {

// Letter case for ASCII letters only: the names compared in any case (Steam's folders, Windows'
// own) are ASCII, and no byte of a UTF-8 name beyond ASCII is ever changed.
char lowerAscii(char c);
char upperAscii(char c);

// True when a and b are the same name, in any letter case of their ASCII letters.
bool sameInAnyCase(std::string_view a, std::string_view b);

}  // namespace text
