#pragma once

#include <string>
#include <string_view>

namespace text {

// Lossless conversion between the system's UTF-16 and the program's UTF-8. Windows names may
// hold unpaired surrogates; they are carried as their three-byte generalized UTF-8 form, so
// every UTF-16 text survives the round trip and such a file can still be reached.
std::string utf8FromUtf16(std::u16string_view text);

// The inverse of utf8FromUtf16. A byte that belongs to no sequence (only possible in text
// that did not come from the system) becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace text
