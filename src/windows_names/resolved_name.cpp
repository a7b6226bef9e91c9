/*
 * Predicts how a listed name reads inside a resolved one, and tests a resolved name against a
 * folder and a leaf. isResolvedChild trims nothing and compares exactly, letter case included, so
 * both parts must already be in their resolved form.
 */
#include "windows_names/resolved_name.h"

namespace windows_names {

namespace {

template <typename Text>
Text withoutTrailingDotsAndSpaces(Text name) {
  // The closing 0 ends the set, as find_last_not_of reads it as a null-terminated string.
  constexpr typename Text::value_type trimmed[] = {'.', ' ', 0};
  const std::size_t end = name.find_last_not_of(trimmed);
  return end == Text::npos ? Text{} : name.substr(0, end + 1);
}

}  // namespace

std::u16string_view asLastElement(std::u16string_view name) { return withoutTrailingDotsAndSpaces(name); }

std::string_view asLastElement(std::string_view name) { return withoutTrailingDotsAndSpaces(name); }

std::u16string_view asInnerElement(std::u16string_view name) {
  return !name.empty() && name.back() == u'.' ? name.substr(0, name.size() - 1) : name;
}

bool isResolvedChild(std::u16string_view resolved, std::u16string_view folder, std::u16string_view leaf) {
  const bool separated = !folder.empty() && folder.back() == u'\\';
  // With the folder "C:\a" and the leaf "b", the leaf starts at 5 and resolved must be 6 long.
  const std::size_t leafStart = folder.size() + (separated ? 0 : 1);
  if (resolved.size() != leafStart + leaf.size()) return false;
  // The length test above guarantees that this position exists.
  if (!separated && resolved[folder.size()] != u'\\') return false;
  return resolved.substr(0, folder.size()) == folder && resolved.substr(leafStart) == leaf;
}

}  // namespace windows_names
