#pragma once

#include <string>
#include <string_view>

namespace cli {

// The text between double quotes, with quotes, backslashes, control and unprintable characters
// and bytes outside valid UTF-8 escaped, so a message shows exactly what was typed.
std::string quoteText(std::string_view text);

// The text as it is when every character in it shows plainly; quoted as by quoteText otherwise,
// so that a name holding a line break or a stray byte still shows on one line, exactly.
std::string quoteWhenNeeded(std::string_view text);

// One byte as the character of that number (0 to 255), between single quotes, escaped alike.
std::string quoteByte(unsigned char byte);

}  // namespace cli
