#include "start_check/process_status.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessStatus, TheRealUserIdOfTheUidLine) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> uid;
  } cases[] = {
      {"Name:\twine64-preload\nUmask:\t0022\nUid:\t1000\t0\t0\t0\nGid:\t1000\t1000\t1000\t1000\n", 1000},  // real, not effective
      {"Uid:\t0\t0\t0\t0", 0},                                                         // no line end
      {"Uid: 4242 4242 4242 4242\r\n", 4242},
      {"PPid:\t1\nTracerPid:\t0\nGid:\t7\t7\t7\t7\n", std::nullopt},                  // no Uid line
      {"Uid:\n", std::nullopt},
      {"Uid:\tnobody\t0\t0\t0\n", std::nullopt},
      {"Uid:\t99999999999\t0\t0\t0\n", std::nullopt},                                  // does not fit
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(start_check::realUserIdInProcessStatus(c.text), c.uid) << c.text;
}

}  // namespace
