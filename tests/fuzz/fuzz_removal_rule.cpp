// The extension of any path, with either set of separators, is empty or a dotted suffix of its
// last element, and the verdict follows from it alone.
#include "clean/removal_rule.h"
#include "fuzz_words.h"

namespace {

void checkPath(std::string_view path, std::string_view separators) {
  const std::string_view extension = clean::extensionOf(path, separators);
  const std::size_t separator = path.find_last_of(separators);
  const std::string_view last = separator == std::string_view::npos ? path : path.substr(separator + 1);
  if (!extension.empty()) {
    FUZZ_CHECK(extension.front() == '.' && last.ends_with(extension));
    FUZZ_CHECK(extension.substr(1).find('.') == std::string_view::npos);
  } else {
    FUZZ_CHECK(last.find('.') == std::string_view::npos);
  }
  bool listed = false;
  for (std::string_view candidate : clean::removableExtensions) listed = listed || extension == candidate;
  FUZZ_CHECK(clean::isSelected(path, separators) == (extension.empty() || listed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  checkPath(path, platform::kLinuxPathSeparators);
  checkPath(path, platform::kWindowsPathSeparators);
  return 0;
}
