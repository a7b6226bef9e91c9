#include "cli/printable.h"

#include <algorithm>
#include <iterator>

namespace cli {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kPrintableRanges[] = {
#include "cli/printable_ranges.inc"
};

}  // namespace

bool isPrintable(char32_t c) {
  if (c == U' ') return true;
  const auto after = std::upper_bound(std::begin(kPrintableRanges), std::end(kPrintableRanges), c,
                                      [](char32_t value, const Range& range) { return value < range.first; });
  return after != std::begin(kPrintableRanges) && c <= std::prev(after)->last;
}

}  // namespace cli
