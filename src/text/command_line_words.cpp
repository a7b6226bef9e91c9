#include "text/command_line_words.h"

namespace text {
namespace {

bool isBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Reads the program's name from the start of rest and removes it, with what ends it.
std::u16string programName(std::u16string_view& rest) {
  if (!rest.empty() && rest.front() == u'"') {
    const std::size_t close = rest.find(u'"', 1);
    std::u16string name(rest.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
    rest.remove_prefix(close == std::u16string_view::npos ? rest.size() : close + 1);
    return name;
  }
  std::size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  std::u16string name(rest.substr(0, end));
  rest.remove_prefix(end);
  return name;
}

void skipBlanks(std::u16string_view& rest) {
  while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
}

// Reads one word from the start of rest (which starts with no blank) and removes it.
std::u16string nextWord(std::u16string_view& rest) {
  std::u16string word;
  std::size_t backslashes = 0;  // the run of backslashes just read, not yet written
  int quotes = 0;               // 1 inside quoted text; 2 and 3 only while a run of quotes is read
  while (!rest.empty() && !(quotes == 0 && isBlank(rest.front()))) {
    const char16_t unit = rest.front();
    rest.remove_prefix(1);
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    if (unit != u'"') {
      word.append(backslashes, u'\\');
      backslashes = 0;
      word += unit;
      continue;
    }
    // Before a quote, each pair of backslashes is one; an odd one left makes the quote literal.
    word.append(backslashes / 2, u'\\');
    if (backslashes % 2 == 0) {
      ++quotes;
    } else {
      word += u'"';
    }
    backslashes = 0;
    for (; !rest.empty() && rest.front() == u'"'; rest.remove_prefix(1)) {
      if (++quotes == 3) {
        word += u'"';
        quotes = 0;
      }
    }
    if (quotes == 2) quotes = 0;
  }
  word.append(backslashes, u'\\');
  return word;
}

}  // namespace

std::vector<std::u16string> commandLineWords(std::u16string_view line) {
  std::vector<std::u16string> words{programName(line)};
  for (skipBlanks(line); !line.empty(); skipBlanks(line)) words.push_back(nextWord(line));
  return words;
}

}  // namespace text
