/*
 * Splits each line of the shared case table and compares the result with the words recorded beside
 * it.
 */
#include "text/command_line_words.h"

#include <gtest/gtest.h>

#include "command_line_cases.h"

namespace {

TEST(CommandLineWords, EachLineGivesTheWordsTheSystemGives) {
  for (const CommandLineCase& c : kCommandLineCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
    EXPECT_EQ(text::commandLineWords(c.line), c.words);
  }
}

}  // namespace
