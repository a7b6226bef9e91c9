#include "cli/quote.h"

#include "cli/printable.h"
#include "text/utf8.h"

namespace cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, char32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

char shortEscape(char32_t c) {
  switch (c) {
    case U'\a': return 'a';
    case U'\b': return 'b';
    case U'\f': return 'f';
    case U'\n': return 'n';
    case U'\r': return 'r';
    case U'\t': return 't';
    case U'\v': return 'v';
    default: return 0;
  }
}

void appendEscaped(std::string& out, char32_t c, char32_t quote) {
  if (c == quote || c == U'\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (isPrintable(c)) {
    text::appendUtf8(out, c);
  } else if (const char letter = shortEscape(c)) {
    out += '\\';
    out += letter;
  } else if (c < 0x20) {
    out += "\\x";
    appendHex(out, c, 2);
  } else if (c <= 0xFFFF) {
    out += "\\u";
    appendHex(out, c, 4);
  } else {
    out += "\\U";
    appendHex(out, c, 8);
  }
}

}  // namespace

std::string quoteText(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = text::decodeUtf8(text, i, c, text::Surrogates::rejected);
    if (length == 0) {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(text[i]), 2);
      i += 1;
    } else {
      appendEscaped(out, c, U'"');
      i += length;
    }
  }
  return out + "\"";
}

std::string quoteWhenNeeded(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = text::decodeUtf8(text, i, c, text::Surrogates::rejected);
    if (length == 0 || !isPrintable(c)) return quoteText(text);
    i += length;
  }
  return std::string(text);
}

std::string quoteByte(unsigned char byte) {
  std::string out = "'";
  appendEscaped(out, byte, U'\'');
  return out + "'";
}

}  // namespace cli
