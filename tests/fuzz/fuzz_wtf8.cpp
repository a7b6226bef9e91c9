// Any UTF-16 text, unpaired surrogates included, survives the trip through UTF-8 exactly; any
// bytes convert without fault.
#include "fuzz_words.h"
#include "text/wtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  FUZZ_CHECK(text::utf16FromUtf8(text::utf8FromUtf16(units)) == units);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string converted = text::utf16FromUtf8(bytes);
  FUZZ_CHECK(converted.size() <= bytes.size());
  return 0;
}
