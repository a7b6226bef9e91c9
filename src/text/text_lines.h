#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

// The lines of a text, without their line ends (LF or CR LF); a last line without an end counts.
std::vector<std::string_view> linesOf(std::string_view text);

// The decimal number a whole word is; none when it is not one or does not fit.
template <typename Number>
std::optional<Number> numberIn(std::string_view word) {
  Number number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return number;
}

}  // namespace text
