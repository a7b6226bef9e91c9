/*
 * Judges a single name by its characters alone, without looking at the entry it belongs to.
 */
#include "windows_names/listed_name.h"

namespace windows_names {

bool namesOneEntry(std::u16string_view name) {
  // An empty name is refused too, as it names no entry.
  return !name.empty() && name.find_first_of(u"\\/") == std::u16string_view::npos;
}

bool holdsForbiddenCharacter(std::u16string_view name) {
  for (char16_t unit : name) {
    if (unit < 0x20 || std::u16string_view(u"?*|<>\":").find(unit) != std::u16string_view::npos) return true;
  }
  return false;
}

}  // namespace windows_names
