// The extension of any path is empty or a dotted suffix of its last element, and the verdict
// follows from it alone.
#include "clean/removal_rule.h"
#include "fuzz_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string_view extension = clean::extensionOf(path);
  if (!extension.empty()) {
    FUZZ_CHECK(extension.front() == '.' && path.ends_with(extension));
    FUZZ_CHECK(extension.substr(1).find_first_of("./\\") == std::string_view::npos);
  } else {
    const std::size_t separator = path.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? path : path.substr(separator + 1);
    FUZZ_CHECK(last.find('.') == std::string_view::npos);
  }
  bool listed = false;
  for (std::string_view candidate : clean::removableExtensions) listed = listed || extension == candidate;
  FUZZ_CHECK(clean::isSelected(path) == (extension.empty() || listed));
  return 0;
}
