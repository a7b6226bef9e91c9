/*
 * Checks decisions about Windows names and file attributes on literal texts and numbers, so no
 * file or folder has to exist. Path forms come first, then the names a folder listing gives, then
 * reparse tags. The last test joins a tag with the attributes that say whether the tag counts at
 * all.
 */
#include <gtest/gtest.h>

#include "windows_names/extended_length_path.h"
#include "windows_names/listed_name.h"
#include "windows_names/reparse_tag.h"

namespace {

TEST(ExtendedLengthPath, OnlyLongAbsoluteDrivePathsChangeForm) {
  // Beyond the limit by itself, so the rows below that expect no change are decided by the path's
  // form, not by its length.
  const std::string longTail(260, 'a');
  // The drive, colon and separator take 3 bytes, so 244 more make 247, the longest path left
  // alone; one more byte brings the prefix.
  const std::string nearTail(247 - 3, 'a');
  EXPECT_EQ(windows_names::systemPathForm("C:\\" + longTail), "\\\\?\\C:\\" + longTail);
  EXPECT_EQ(windows_names::systemPathForm("C:\\" + nearTail), "C:\\" + nearTail);  // 247 bytes
  EXPECT_EQ(windows_names::systemPathForm("C:\\" + nearTail + "a"), "\\\\?\\C:\\" + nearTail + "a");  // 248
  // Windows takes what follows the prefix literally, so forward slashes, empty and "." elements
  // and the trailing separator have to be gone before it is added.
  EXPECT_EQ(windows_names::systemPathForm("d:/x//./" + longTail + "/"), "\\\\?\\d:\\x\\" + longTail);
  EXPECT_EQ(windows_names::systemPathForm("\\\\server\\share\\" + longTail), "\\\\server\\share\\" + longTail);
  EXPECT_EQ(windows_names::systemPathForm("C:\\a\\..\\" + longTail), "C:\\a\\..\\" + longTail);
  EXPECT_EQ(windows_names::systemPathForm("relative\\" + longTail), "relative\\" + longTail);
  // Without a separator after the colon this is relative to the drive's current folder, so it is
  // no absolute path.
  EXPECT_EQ(windows_names::systemPathForm("C:" + longTail), "C:" + longTail);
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
  // The name is narrowed unit by unit for the failure message only; the check itself gets the
  // UTF-16 text.
  for (const auto& c : cases) EXPECT_EQ(windows_names::namesOneEntry(c.name), c.oneEntry) << std::string(c.name.begin(), c.name.end());
}

// Only characters are judged: a trailing space or dot and a device name such as NUL are not told
// here, while control characters are.
TEST(ListedName, CharactersWindowsForbidsAreTold) {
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
    EXPECT_EQ(windows_names::holdsForbiddenCharacter(c.name), c.forbidden) << std::string(c.name.begin(), c.name.end());
  }
}

// Bit 0x20000000 decides: 0xA000000C has it and 0x9000001A has not. Tag zero is the exception,
// leading elsewhere without the bit.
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
  for (const auto& c : cases) EXPECT_EQ(windows_names::reparseTagLeadsElsewhere(c.tag), c.leadsElsewhere) << c.what;
}

TEST(ReparseTag, OnlyAFolderThatLeadsNowhereElseIsEntered) {
  using windows_names::isFolderItself;
  constexpr std::uint32_t folder = windows_names::kFolderAttribute, reparse = windows_names::kReparsePointAttribute;
  // Tag zero passes here but fails once the reparse attribute is set, so the attribute has to be
  // looked at before the tag.
  EXPECT_TRUE(isFolderItself(folder, 0));  // no reparse point: the tag means nothing
  EXPECT_TRUE(isFolderItself(folder | reparse, 0x9000001A));  // a cloud placeholder
  EXPECT_FALSE(isFolderItself(folder | reparse, 0xA000000C));  // a symbolic link
  EXPECT_FALSE(isFolderItself(folder | reparse, 0));           // Wine's Unix link
  // This tag passes on a folder above; here the missing folder attribute alone refuses it.
  EXPECT_FALSE(isFolderItself(reparse, 0x9000001A));           // a file
  EXPECT_FALSE(isFolderItself(0x20, 0));                       // a file, archived
}

}  // namespace
