#pragma once

#include <string>
#include <string_view>

namespace text {

enum class Surrogates { rejected, accepted };

// Decodes one UTF-8 sequence at text[i] into c; returns its length, or 0 when the bytes there
// start no valid sequence (truncated, overlong, beyond U+10FFFF, or a surrogate unless accepted).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& c, Surrogates surrogates);

void appendUtf8(std::string& out, char32_t c);

}  // namespace text
