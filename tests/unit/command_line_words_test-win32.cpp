// The splitter held against the shell's own, which the program no longer loads.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "command_line_cases.h"
#include "text/command_line_words.h"

namespace {

std::vector<std::u16string> shellWords(std::u16string_view line) {
  // Copying unit by unit loses nothing, because wchar_t and char16_t are both 16 bits wide on
  // Windows, so surrogate pairs stay whole.
  const std::wstring text(line.begin(), line.end());
  int count = 0;
  wchar_t** words = CommandLineToArgvW(text.c_str(), &count);
  std::vector<std::u16string> result;
  if (!words) return result;
  for (int i = 0; i < count; ++i) {
    const std::wstring_view word(words[i]);
    result.emplace_back(word.begin(), word.end());
  }
  // The pointers and the words they lead to share one allocation, so one call frees them, and only
  // after every word has been copied.
  LocalFree(words);
  return result;
}

TEST(CommandLineWords, TheSameWordsAsTheShellSplitterOnEveryLine) {
  for (const CommandLineCase& c : kCommandLineCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
    EXPECT_EQ(text::commandLineWords(c.line), shellWords(c.line));
  }
}

}  // namespace
