// The extension of any listed name is empty or a dotted suffix of it, and the verdict follows
// from it alone.
#include "clean/removal_rule.h"
#include "fuzz_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string_view extension = clean::extensionOf(name);
  if (!extension.empty()) {
    FUZZ_CHECK(extension.front() == '.' && name.ends_with(extension));
    FUZZ_CHECK(extension.substr(1).find('.') == std::string_view::npos);
  } else {
    FUZZ_CHECK(name.find('.') == std::string_view::npos);
  }
  bool listed = false;
  for (std::string_view candidate : clean::removableExtensions) listed = listed || extension == candidate;
  FUZZ_CHECK(clean::isSelected(name) == (extension.empty() || listed));
  return 0;
}
