#include "cli/quote.h"

#include <gtest/gtest.h>

namespace {

struct Quoted {
  std::string text;
  const char* expected;
};

TEST(Quote, TextsEscapeWhatCannotBeShown) {
  const Quoted cases[] = {
      {"", "\"\""},
      {"yes", "\"yes\""},
      {"a b", "\"a b\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\games", "\"C:\\\\games\""},
      {"it's", "\"it's\""},
      {"\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {std::string("\0\x1b\x1f", 3), "\"\\x00\\x1b\\x1f\""},
      {"\x7f", "\"\\u007f\""},
      {"\xff", "\"\\xff\""},                            // never valid UTF-8
      {"a\xC3", "\"a\\xc3\""},                          // truncated sequence
      {"\xC0\xAF", "\"\\xc0\\xaf\""},                   // overlong
      {"\xED\xA0\x80", "\"\\xed\\xa0\\x80\""},          // a surrogate
      {"\xF4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},  // beyond U+10FFFF
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},               // letters stand as they are
      {"e\xCC\x81", "\"e\xCC\x81\""},                   // a combining mark
      {"\xE2\x82\xAC", "\"\xE2\x82\xAC\""},             // a symbol
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},     // a symbol beyond FFFF
      {"\xC2\xA0", "\"\\u00a0\""},                      // no-break space
      {"\xC2\x85", "\"\\u0085\""},                      // a C1 control
      {"\xE2\x80\x8B", "\"\\u200b\""},                  // zero width space, a format character
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},  // line and paragraph separators
      {"\xEE\x80\x80", "\"\\ue000\""},                  // private use
      {"\xEF\xBF\xBF", "\"\\uffff\""},                  // a noncharacter
      {"\xF1\x90\x80\x80", "\"\\U00050000\""},           // unassigned beyond FFFF
      {"\xF3\xA0\x80\x81", "\"\\U000e0001\""},           // a format character beyond FFFF
  };
  for (const Quoted& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(cli::quoteText(c.text), c.expected);
  }
}

TEST(Quote, TextsThatShowPlainlyStayAsTheyAre) {
  const Quoted cases[] = {
      {"", ""},
      {"C:\\Users\\Name", "C:\\Users\\Name"},
      {"/home/a \"b\"", "/home/a \"b\""},
      {"/home/caf\xC3\xA9", "/home/caf\xC3\xA9"},
      {"/tmp/a\nb", "\"/tmp/a\\nb\""},         // a line break
      {"/tmp/\"a\"\t", "\"/tmp/\\\"a\\\"\\t\""},  // quoted, then escaped throughout
      {"/tmp/\xff", "\"/tmp/\\xff\""},        // no UTF-8
      {"C:\\\xED\xA0\x80", "\"C:\\\\\\xed\\xa0\\x80\""},  // an unpaired surrogate from a Windows name
  };
  for (const Quoted& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(cli::quoteWhenNeeded(c.text), c.expected);
  }
}

TEST(Quote, BytesAreTheCharacterOfTheirNumberInSingleQuotes) {
  const std::pair<unsigned char, const char*> cases[] = {
      {'v', "'v'"},           {'=', "'='"},         {'\'', "'\\''"},      {'"', "'\"'"},
      {'\\', "'\\\\'"},       {'\n', "'\\n'"},      {0x01, "'\\x01'"},    {0x7f, "'\\u007f'"},
      {0x80, "'\\u0080'"},    {0xA0, "'\\u00a0'"},  {0xAD, "'\\u00ad'"},  {0xC3, "'\xC3\x83'"},
      {0xE9, "'\xC3\xA9'"},   {0xFF, "'\xC3\xBF'"},
  };
  for (const auto& [byte, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(cli::quoteByte(byte), expected);
  }
}

}  // namespace
