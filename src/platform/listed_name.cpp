/*
 * Tells a single entry's name from a path.
 */
#include "platform/listed_name.h"

namespace platform {

bool namesOneEntry(std::u16string_view name) {
  // Both separators count on every system: "a\b" fails, like "a/b".
  return !name.empty() && name.find_first_of(u"\\/") == std::u16string_view::npos;
}

}  // namespace platform
