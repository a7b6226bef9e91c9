#include "platform/wine/wine_signs-win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The unit tests of the Windows program run under Wine 8, which offers no switch that hides
// its exports from programs: each sign is shown to be there on its own, so that a build
// hiding any of them is still recognised by the rest.
TEST(WineSigns, EverySignIsThereUnderWineOnItsOwn) {
  for (const platform::WineSign& sign : platform::wineSigns()) EXPECT_TRUE(sign.present()) << sign.name;
}

TEST(WineSigns, WineIsRecognisedWithAnyOneSignHidden) {
  const std::span<const platform::WineSign> signs = platform::wineSigns();
  ASSERT_GE(signs.size(), 2u);
  for (std::size_t hidden = 0; hidden < signs.size(); ++hidden) {
    std::vector<platform::WineSign> left(signs.begin(), signs.end());
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(hidden));
    EXPECT_TRUE(platform::recognisesWine(left)) << signs[hidden].name << " hidden";
  }
}

TEST(WineSigns, NoSignNoWine) {
  EXPECT_FALSE(platform::recognisesWine({}));
  const platform::WineSign absent[] = {{"absent", [] { return false; }}, {"also absent", [] { return false; }}};
  EXPECT_FALSE(platform::recognisesWine(absent));
  const platform::WineSign oneOfThree[] = {absent[0], {"present", [] { return true; }}, absent[1]};
  EXPECT_TRUE(platform::recognisesWine(oneOfThree));
}

}  // namespace
