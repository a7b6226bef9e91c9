#pragma once

#include <string_view>

namespace windows_names {

// How Wine 8 names an open entry when asked (NtQueryObject): the Unix path its server resolved,
// element by element as listed, except that every element but the last loses one trailing dot
// ("two.." reads "two.", "..." reads "..") and the last loses all its trailing dots and spaces,
// down to nothing ("two.." reads "two", "  " reads "", leaving the separator before it).

// What a listed name becomes as the last element of a resolved name.
std::u16string_view asLastElement(std::u16string_view name);
std::string_view asLastElement(std::string_view name);  // the same for a UTF-8 name

// What a listed folder name becomes as an inner element of a resolved name.
std::u16string_view asInnerElement(std::u16string_view name);

// True when resolved is folder followed by the element leaf, a separator between them unless
// folder already ends in one (a drive root). Compares in place, nothing copied.
bool isResolvedChild(std::u16string_view resolved, std::u16string_view folder, std::u16string_view leaf);

}  // namespace windows_names
