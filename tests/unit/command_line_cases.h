#pragma once

#include <string>
#include <string_view>
#include <vector>

// Windows command lines and the words the system's own splitter makes of them, the program's
// name first. The Windows tests also hold each one against that splitter itself.
struct CommandLineCase {
  std::u16string_view line;
  std::vector<std::u16string> words;
};

inline const std::vector<CommandLineCase> kCommandLineCases = {
    // The program's name: to the next quote when it starts with one, else to a space or tab.
    {u"tarnSweep", {u"tarnSweep"}},
    {u"tarnSweep   ", {u"tarnSweep"}},
    {u"\"C:\\Program Files\\tarnSweep.exe\" --help", {u"C:\\Program Files\\tarnSweep.exe", u"--help"}},
    {u"\"C:\\a b\\t.exe\"x y", {u"C:\\a b\\t.exe", u"x", u"y"}},
    {u"\"unclosed name", {u"unclosed name"}},
    {u"\"\"", {u""}},
    {u"\"\" a", {u"", u"a"}},
    {u"\"t\"a b", {u"t", u"a", u"b"}},
    {u"\"t\"\"a\" b", {u"t", u"a", u"b"}},
    {u"C:\\dir\\\"t.exe\" a", {u"C:\\dir\\\"t.exe\"", u"a"}},
    {u"t\\\\\" a", {u"t\\\\\"", u"a"}},
    {u" t.exe a", {u"", u"t.exe", u"a"}},
    {u"t.exe\ta\t\tb", {u"t.exe", u"a", u"b"}},
    {u"t.exe\na", {u"t.exe\na"}},
    {u"t.exe\r\n--help", {u"t.exe\r\n--help"}},
    {u"t.exe a\nb", {u"t.exe", u"a\nb"}},
    // Quotes and the backslashes before them.
    {u"t a \"b c\" d", {u"t", u"a", u"b c", u"d"}},
    {u"t \"\"", {u"t", u""}},
    {u"t \"\" \"\"", {u"t", u"", u""}},
    {u"t a\"b\"c", {u"t", u"abc"}},
    {u"t \"a b", {u"t", u"a b"}},
    {u"t a\\b c\\\\d", {u"t", u"a\\b", u"c\\\\d"}},
    {u"t a\\\"b", {u"t", u"a\"b"}},
    {u"t a\\\\\"b c\"", {u"t", u"a\\b c"}},
    {u"t a\\\\\\\"b", {u"t", u"a\\\"b"}},
    {u"t a\\\\\\\\\"b\"", {u"t", u"a\\\\b"}},
    {u"t \"a\\\\\"", {u"t", u"a\\"}},
    {u"t \"C:\\Games\\\"", {u"t", u"C:\\Games\""}},
    {u"t a\\", {u"t", u"a\\"}},
    {u"t \\\\", {u"t", u"\\\\"}},
    // Runs of quotes: a third in a row is a literal one.
    {u"t \"\"\"", {u"t", u"\""}},
    {u"t \"\"\"\"", {u"t", u"\""}},
    {u"t \"\"\"\"\"", {u"t", u"\""}},
    {u"t \"\"\"\"\"\"", {u"t", u"\"\""}},
    {u"t \"a\"\"b\"", {u"t", u"a\"b"}},
    {u"t \"a\"\"\"b\"", {u"t", u"a\"b"}},
    {u"t \"a\"\"\" b\"", {u"t", u"a\" b"}},
    {u"t a\"\"\"b c", {u"t", u"a\"b", u"c"}},
    {u"t \\\"\"\"a b", {u"t", u"\"a", u"b"}},
    {u"t \"a b\"\"c d\"", {u"t", u"a b\"c", u"d"}},
    {u"t \"\"a b", {u"t", u"a", u"b"}},
    // Only spaces and tabs part words; other characters stay as they are.
    {u"t --bogus=\"x y\" -h", {u"t", u"--bogus=x y", u"-h"}},
    {u"t \u00e9 \u65e5\u672c\u8a9e \U0001F600", {u"t", u"\u00e9", u"\u65e5\u672c\u8a9e", u"\U0001F600"}},
    {u"t a\vb\fc", {u"t", u"a\vb\fc"}},
    {u"t a   ", {u"t", u"a"}},
    {u"t \"a   ", {u"t", u"a   "}},
};
