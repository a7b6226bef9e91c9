/*
 * Checks the text and name helpers with fixed tables: the conversion between UTF-16 and UTF-8 in
 * both directions, the rewriting of long drive paths, the tests on a single listed name, and the
 * reading of reparse tags. The functions under test take values and return values, so no test
 * touches a disk or depends on another. The conversion cases matter because a name read from
 * Windows must come back unit for unit, even when it is not valid UTF-16.
 */
#include <gtest/gtest.h>

#include "names/extended_length_path.h"
#include "names/listed_name.h"
#include "names/reparse_tag.h"
#include "text/wtf8.h"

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
  // An unpaired surrogate is encoded by the ordinary three-byte pattern, which strict UTF-8
  // rejects. A proper pair must become one four-byte sequence instead of two three-byte ones, so
  // both forms are pinned here byte for byte.
  EXPECT_EQ(text::utf8FromUtf16(std::u16string{0xD800}), "\xED\xA0\x80");
  EXPECT_EQ(text::utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Wtf8, AllSixteenBitUnitsAndPairsRoundTrip) {
  std::u16string all;
  // The counter is wider than a unit on purpose: a char16_t would wrap at 0xFFFF and the loop
  // would never end. Counting upward puts 0xDBFF right before 0xDC00, which forms the single valid
  // pair in the text; the other surrogates stay unpaired.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) all += static_cast<char16_t>(unit);
  EXPECT_EQ(text::utf16FromUtf8(text::utf8FromUtf16(all)), all);
}

TEST(Wtf8, StrayBytesBecomeReplacementCharacters) {
  // The literal is split because a hex escape takes as many hex digits as follow, and b is one of
  // them.
  EXPECT_EQ(text::utf16FromUtf8("a\xFF" "b"), (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(text::utf16FromUtf8("\xC3"), (std::u16string{0xFFFD}));
}

TEST(ExtendedLengthPath, OnlyLongAbsoluteDrivePathsChangeForm) {
  const std::string longTail(260, 'a');
  // 244 letters and the three characters of the drive prefix make 247, the longest path left as it
  // is; one letter more gives 248 and the prefix.
  const std::string nearTail(247 - 3, 'a');
  EXPECT_EQ(names::systemPathForm("C:\\" + longTail), "\\\\?\\C:\\" + longTail);
  EXPECT_EQ(names::systemPathForm("C:\\" + nearTail), "C:\\" + nearTail);  // 247 bytes
  EXPECT_EQ(names::systemPathForm("C:\\" + nearTail + "a"), "\\\\?\\C:\\" + nearTail + "a");  // 248
  // Windows does not normalise a path behind the extended-length prefix, so slashes, doubled
  // separators, "." elements and the trailing separator must be gone before it is put on.
  EXPECT_EQ(names::systemPathForm("d:/x//./" + longTail + "/"), "\\\\?\\d:\\x\\" + longTail);
  EXPECT_EQ(names::systemPathForm("\\\\server\\share\\" + longTail), "\\\\server\\share\\" + longTail);
  // A path holding ".." stays as it was, however long, as do the share, relative and
  // drive-relative paths around it.
  EXPECT_EQ(names::systemPathForm("C:\\a\\..\\" + longTail), "C:\\a\\..\\" + longTail);
  EXPECT_EQ(names::systemPathForm("relative\\" + longTail), "relative\\" + longTail);
  EXPECT_EQ(names::systemPathForm("C:" + longTail), "C:" + longTail);
}

TEST(ListedName, ANameHoldingASeparatorNamesNoEntryOfItsFolder) {
  const struct {
    std::u16string_view name;
    bool oneEntry;
  } cases[] = {
      {u"..\\a", false},      {u"a\\b", false}, {u"a/b", false},     {u".\\..", false},
      {u"x\\..\\..\\saves", false}, {u"\\", false},   {u"", false},        {u"engine.log", true},
      {u"LICENSE", true},      {u"..a", true},    {u"a..", true},      {u"caf\u00e9 \u65e5", true},
  };
  // The name is cut to one byte per unit for the failure message alone; the comparison uses the
  // full units.
  for (const auto& c : cases) EXPECT_EQ(names::namesOneEntry(c.name), c.oneEntry) << std::string(c.name.begin(), c.name.end());
}

TEST(ListedName, CharactersWindowsForbidsAreTold) {
  // Only characters count here. A trailing space or dot and device names such as NUL are
  // troublesome on Windows too, but this function answers false for them.
  const struct {
    std::u16string_view name;
    bool forbidden;
  } cases[] = {
      {u"what?", true},     {u"a*b.log", true}, {u"pipe|x", true},      {u"<lt>", true},
      {u"say\"hi\"", true}, {u"time:12", true}, {u"tab\tname", true},    {u"\x1f", true},
      {u"config ", false},  {u"cache.", false}, {u"NUL", false},        {u"CONOUT$", false},
      {u"caf\u00e9", false}, {u"a b-c_d.e", false}, {u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names::holdsForbiddenCharacter(c.name), c.forbidden) << std::string(c.name.begin(), c.name.end());
  }
}

TEST(ReparseTag, OnlyTagsNamingAnotherPlaceLeadElsewhere) {
  const struct {
    std::uint32_t tag;
    bool leadsElsewhere;
    const char* what;
  } cases[] = {
      {0xA000000C, true, "symbolic link"},
      {0xA0000003, true, "junction or mount point"},
      {0xA000001D, true, "Linux subsystem symbolic link"},
      {0xA0000027, true, "app execution alias"},
      {0x20000000, true, "bare name-surrogate bit"},
      {0x00000000, true, "Wine's Unix link to a folder"},
      {0x9000001A, false, "cloud placeholder"},
      {0x9000601A, false, "cloud placeholder with flags"},
      {0x80000013, false, "deduplicated data"},
      {0x80000017, false, "overlay (WOF) file"},
      {0x8000001B, false, "app-model placeholder"},
      {0xDFFFFFFF, false, "every bit but the name surrogate"},
  };
  // The answer follows bit 0x20000000, with zero as the one exception. 0xA000000C has the bit set
  // and leads elsewhere; 0x9000001A lacks it and does not, even though its top bit is set.
  for (const auto& c : cases) EXPECT_EQ(names::reparseTagLeadsElsewhere(c.tag), c.leadsElsewhere) << c.what;
}

}  // namespace
