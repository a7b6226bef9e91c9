// Quotes any bytes: the result is always valid UTF-8 between quotes, with no control character.
#include "cli/quote.h"
#include "fuzz_words.h"
#include "text/utf8.h"

namespace {

void checkShown(const std::string& quoted, char quote) {
  FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == quote && quoted.back() == quote);
  for (std::size_t i = 0; i < quoted.size();) {
    char32_t c = 0;
    const std::size_t length = text::decodeUtf8(quoted, i, c, text::Surrogates::rejected);
    FUZZ_CHECK(length > 0);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0));
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkShown(cli::quoteText(text), '"');
  if (size > 0) checkShown(cli::quoteByte(data[0]), '\'');
  return 0;
}
