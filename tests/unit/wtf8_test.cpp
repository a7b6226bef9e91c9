/*
 * Checks that UTF-16 text survives the way to bytes and back, even where it is not valid Unicode,
 * as Windows file names may be.
 */
#include "text/wtf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Wtf8, EveryUtf16TextRoundTripsUnpairedSurrogatesIncluded) {
  const std::u16string cases[] = {
      u"",
      u"plain.log",
      u"caf\u00e9 \u65e5\u672c",
      u"\U0001F600",
      std::u16string{0xD800},
      std::u16string{0xDC00, u'a'},
      std::u16string{u'a', 0xDBFF},
      std::u16string{0xDC00, 0xD800},  // a low before a high is no pair
      std::u16string{0xD800, 0xD800, 0xDC00},
      std::u16string{0x0000, 0xFFFF, 0xFFFE},
  };
  for (const std::u16string& text : cases) {
    EXPECT_EQ(text::utf16FromUtf8(text::utf8FromUtf16(text)), text);
  }
  // The lone surrogate is written as three bytes like any other unit of its size, whereas a proper
  // pair becomes one sequence of four.
  EXPECT_EQ(text::utf8FromUtf16(std::u16string{0xD800}), "\xED\xA0\x80");
  EXPECT_EQ(text::utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Wtf8, AllSixteenBitUnitsAndPairsRoundTrip) {
  std::u16string all;
  // The counter is wider than 16 bits, as a char16_t would wrap at 0xFFFF and never end the loop.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) all += static_cast<char16_t>(unit);
  EXPECT_EQ(text::utf16FromUtf8(text::utf8FromUtf16(all)), all);
}

TEST(Wtf8, StrayBytesBecomeReplacementCharacters) {
  // The literal is split because "\xFFb" would be read as one longer hex escape.
  EXPECT_EQ(text::utf16FromUtf8("a\xFF" "b"), (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(text::utf16FromUtf8("\xC3"), (std::u16string{0xFFFD}));
}

}  // namespace
