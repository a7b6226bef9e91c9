#pragma once

#include <string>
#include <string_view>

#include "text/wtf8.h"
#include "windows_names/extended_length_path.h"

namespace platform {

// A program path as the wide text a Win32 call takes, long drive paths in extended-length form.
inline std::wstring widePath(std::string_view path) {
  const std::u16string units = text::utf16FromUtf8(windows_names::systemPathForm(path));
  return std::wstring(units.begin(), units.end());
}

// Any UTF-8 text (a name, a variable's name) as wide text, nothing added or changed.
inline std::wstring wideText(std::string_view text) {
  const std::u16string units = text::utf16FromUtf8(text);
  return std::wstring(units.begin(), units.end());
}

// Wide text as the UTF-16 units it is made of (on Windows a wchar_t is one such unit).
inline std::u16string_view utf16Units(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

inline std::string narrowText(const wchar_t* text, std::size_t length) {
  return text::utf8FromUtf16(utf16Units(std::wstring_view(text, length)));
}

inline std::string narrowText(const wchar_t* text) { return narrowText(text, std::char_traits<wchar_t>::length(text)); }

}  // namespace platform
