/*
 * Checks the functions that predict how Wine spells a listed name once it has resolved it, and
 * that compare a resolved path with the one expected. An element at the end of a path loses more
 * than one inside it, so each listed name is given with both results. The child test then takes a
 * folder and such a last element and decides whether a resolved path is exactly the two joined.
 */
#include "windows_names/resolved_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each unit is cut to one byte, which loses nothing for the ASCII texts in these tables, and gives
// gtest something it can print.
std::string shown(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(ResolvedName, ElementsReadAsWineWritesThem) {
  struct Case {
    // As the last element a name loses all its trailing dots and spaces; as an inner one it loses
    // a single final dot and no space. So "three..." becomes "three" or "three..", and "sp "
    // becomes "sp" or stays whole.
    std::u16string_view listed, last, inner;
  };
  const Case cases[] = {
      {u"game", u"game", u"game"},       {u"one.", u"one", u"one"},        {u"two..", u"two", u"two."},
      {u"three...", u"three", u"three.."}, {u"sp ", u"sp", u"sp "},          {u"sp .", u"sp", u"sp "},
      {u"a. .", u"a", u"a. "},           {u"b ...", u"b", u"b .."},        {u"...", u"", u".."},
      {u"....", u"", u"..."},            {u". .", u"", u". "},             {u"  ", u"", u"  "},
      {u".hidden", u".hidden", u".hidden"}, {u"a.log", u"a.log", u"a.log"}, {u"x.. y", u"x.. y", u"x.. y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(windows_names::asLastElement(c.listed)), shown(c.last)) << shown(c.listed);
    EXPECT_EQ(shown(windows_names::asInnerElement(c.listed)), shown(c.inner)) << shown(c.listed);
  }
  // The same rule has to hold for byte strings, down to a name that vanishes altogether.
  EXPECT_EQ(windows_names::asLastElement(std::string_view("two.. .")), "two");
  EXPECT_EQ(windows_names::asLastElement(std::string_view(". .")), "");
}

TEST(ResolvedName, AChildIsItsFolderAndOneElementExactly) {
  struct Case {
    // A separator is expected between folder and leaf unless the folder already ends in one, as a
    // drive root does. The whole path must match: "\\gx\\a.log" merely begins like folder "\\g",
    // and "a.logx" merely begins like the leaf.
    std::u16string_view resolved, folder, leaf;
    bool child;
  };
  const Case cases[] = {
      {u"\\??\\Z:\\g\\a.log", u"\\??\\Z:\\g", u"a.log", true},
      {u"\\??\\Z:\\g\\", u"\\??\\Z:\\g", u"", true},  // a name of dots and spaces only
      {u"\\??\\Z:\\g", u"\\??\\Z:\\g", u"", false},   // the folder itself
      {u"\\??\\Z:\\a.log", u"\\??\\Z:\\", u"a.log", true},
      {u"\\??\\Z:\\g\\a.log", u"\\??\\Z:\\h", u"a.log", false},
      {u"\\??\\Z:\\gx\\a.log", u"\\??\\Z:\\g", u"a.log", false},
      {u"\\??\\Z:\\g\\sub\\a.log", u"\\??\\Z:\\g", u"a.log", false},
      {u"\\??\\Z:\\g\\sub\\a.log", u"\\??\\Z:\\g", u"sub\\a.log", true},  // the caller gives one element
      {u"\\??\\Z:\\g\\a.lo", u"\\??\\Z:\\g", u"a.log", false},
      {u"\\??\\Z:\\g\\a.logx", u"\\??\\Z:\\g", u"a.log", false},
      {u"\\??\\Z:\\gxa.log", u"\\??\\Z:\\g", u"a.log", false},
      {u"", u"", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windows_names::isResolvedChild(c.resolved, c.folder, c.leaf), c.child) << shown(c.resolved) << " " << shown(c.folder);
  }
}

}  // namespace
