#include "linux_texts/process_status.h"

#include <gtest/gtest.h>

#include <string>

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
  for (const auto& c : cases) EXPECT_EQ(linux_texts::realUserIdInProcessStatus(c.text), c.uid) << c.text;
}

TEST(ProcessStatus, TheLastProcessIdOfTheLoadText) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> id;
  } cases[] = {
      {"0.49 0.84 0.98 3/261 21710\n", 21710},
      {"0.00 0.00 0.00 1/57 7", 7},  // no line end
      {"0.49 0.84 0.98 3/261\n", std::nullopt},  // no last id: the field before is no number
      {"21710", std::nullopt},
      {"0.49 0.84 0.98 3/261 -1\n", std::nullopt},
      {"0.49 0.84 0.98 3/261 99999999999\n", std::nullopt},  // does not fit
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(linux_texts::lastProcessIdInLoadAverage(c.text), c.id) << c.text;
}

TEST(ProcessStatus, AVariableOfTheEnvironmentText) {
  using namespace std::string_literals;
  const std::string environment = "PWDX=/not\0HOME=/home/ann\0PWD=/games/tarn\0EMPTY=\0NOEQUALS\0LAST=end"s;
  const struct {
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {"PWD", "/games/tarn"},  // not the longer name it begins
      {"HOME", "/home/ann"},
      {"EMPTY", ""},           // set, to nothing
      {"LAST", "end"},         // no NUL after the last entry
      {"NOEQUALS", std::nullopt},
      {"MISSING", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(linux_texts::variableInProcessEnvironment(environment, c.name), c.value) << c.name;
  EXPECT_EQ(linux_texts::variableInProcessEnvironment("", "PWD"), std::nullopt);
}

}  // namespace
