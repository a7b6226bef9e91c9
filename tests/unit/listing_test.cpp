#include "platform/walk/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, bool>>;

// Lengths around the head's bounds (a byte below 64, two from there), up to a Linux name's
// 255 bytes and a Windows name's 765 once narrowed.
constexpr std::size_t kLengths[] = {1, 2, 62, 63, 64, 65, 127, 128, 200, 255, 765};

// Enough distinct names of those lengths to fill several blocks, one in three a folder: each
// its number, a dot and bytes up to 0xfe, so that the order must compare them unsigned.
Entries manyEntries() {
  Entries entries;
  for (std::size_t i = 0; i < 2000; ++i) {
    std::string name = std::to_string(i) + ".";
    const std::size_t length = std::max(name.size(), kLengths[i % std::size(kLengths)]);
    for (std::size_t j = name.size(); j < length; ++j) name += static_cast<char>(0x61 + (i + j) * 37 % 158);
    entries.emplace_back(std::move(name), i % 3 == 0);
  }
  return entries;
}

Entries entriesOf(const platform::ListedNames& listing) {
  Entries entries;
  for (std::size_t i = 0; i < listing.size(); ++i) entries.emplace_back(listing.name(i), listing.isFolder(i));
  return entries;
}

platform::ListedNames listingOf(const Entries& entries) {
  platform::ListedNames listing;
  for (const auto& [name, isFolder] : entries) listing.add(name, isFolder);
  return listing;
}

TEST(ListedNames, EveryNameAndKindReadsBackAsAddedAndInOrderOnceSorted) {
  const Entries added = manyEntries();
  platform::ListedNames listing = listingOf(added);
  EXPECT_EQ(entriesOf(listing), added);
  listing.sortByName();
  Entries sorted = added;
  std::sort(sorted.begin(), sorted.end());  // std::string compares as unsigned bytes
  EXPECT_EQ(entriesOf(listing), sorted);
}

TEST(ListedNames, ANameComesBeforeEveryLongerNameItBeginsAndBytesCompareUnsigned) {
  platform::ListedNames listing = listingOf({{"ab\xe9", false}, {"abc", true}, {"ab", false}, {"a", true}, {"abcd", false}});
  listing.sortByName();
  EXPECT_EQ(entriesOf(listing), (Entries{{"a", true}, {"ab", false}, {"abc", true}, {"abcd", false}, {"ab\xe9", false}}));
}

}  // namespace
