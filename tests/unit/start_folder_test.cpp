#include "platform/start/start_folder.h"

#include <gtest/gtest.h>

#include "platform/start/working_directory.h"

namespace {

// The tests run in a folder whose name Wine, too, turns into text and back rightly.
TEST(StartFolder, HoldsTheWorkingDirectoryAsItIs) {
  platform::StartFolder start = platform::StartFolder::open(platform::processFacts());
  EXPECT_EQ(start.path(), platform::workingDirectory());
  ASSERT_TRUE(start.identity().has_value());
  EXPECT_EQ(start.identity(), platform::identifyFolder(start.path()));
  EXPECT_TRUE(start.isWhereTheProcessStands());
  EXPECT_TRUE(start.take().has_value());
  EXPECT_FALSE(start.take().has_value());  // given over once
}

TEST(StartFolder, AMovedStartKeepsWhatItHolds) {
  platform::StartFolder start = platform::StartFolder::open(platform::processFacts());
  const platform::StartFolder moved(std::move(start));
  EXPECT_FALSE(start.take().has_value());  // NOLINT: what a move leaves is asked on purpose
  EXPECT_EQ(moved.identity(), platform::identifyFolder(platform::workingDirectory()));
}

}  // namespace
