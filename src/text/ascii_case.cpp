/*
 * Maps letters by plain range tests, so the result does not depend on the locale. The comparison
 * is given both ends of each text, so texts of different length are unequal.
 */
#include "text/ascii_case.h"

#include <algorithm>

namespace text {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameInAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace text
