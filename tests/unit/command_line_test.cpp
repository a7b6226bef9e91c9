/*
 * Feeds word lists to the parser and compares each outcome's kind and its exact message, then
 * checks which words are left as positional ones. A second way of calling the parser, with the
 * help flag unknown to it, turns requests for help into errors. The last test compares the usage
 * and help texts whole, down to spaces and line ends. No state passes from one test to another.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/usage.h"

namespace {

using Kind = cli::ParseOutcome::Kind;
using Words = std::vector<std::string>;

// The message is compared in every row, so one that leaves it out demands an empty message for run
// and help too.
struct Case {
  Words words;
  Kind kind;
  const char* message = "";
};

// Parsing goes on after a help flag: a later unknown flag still makes an error, and a later
// "--help=false" takes the request back. In a group of short flags the message shows what is left
// from the failing letter on: "-help" accepts 'h', then fails at 'e' with "-elp". A non-ASCII
// letter is judged by its first byte: C3 is quoted as the character U+00C3, written C3 83, while
// the rest of the word keeps its own bytes.
const Case kCases[] = {
    {{}, Kind::run},
    {{"-h"}, Kind::help},
    {{"--help"}, Kind::help},
    {{"-hh"}, Kind::help},
    {{"-h", "-h"}, Kind::help},
    {{"--help=true"}, Kind::help},
    {{"-h=1"}, Kind::help},
    {{"--help=T"}, Kind::help},
    {{"D:\\games", "-h", "x"}, Kind::help},
    {{"--help", "false"}, Kind::help},
    {{"--help=false"}, Kind::run},
    {{"-h=0"}, Kind::run},
    {{"--help", "--help=false"}, Kind::run},
    {{"-hh=false"}, Kind::run},
    {{"help"}, Kind::run},
    {{"completion"}, Kind::run},
    {{"/?"}, Kind::run},
    {{"-"}, Kind::run},
    {{""}, Kind::run},
    {{"--", "-h"}, Kind::run},
    {{"-h", "--"}, Kind::help},
    {{"-test.v"}, Kind::run},
    {{"-htest.v"}, Kind::help},
    {{"-h", "--verbose"}, Kind::error, "unknown flag: --verbose"},
    {{"--verbose", "-h"}, Kind::error, "unknown flag: --verbose"},
    {{"--help=yes"}, Kind::error,
     "invalid argument \"yes\" for \"-h, --help\" flag: parseBoolean: parsing \"yes\": invalid syntax"},
    {{"--help="}, Kind::error,
     "invalid argument \"\" for \"-h, --help\" flag: parseBoolean: parsing \"\": invalid syntax"},
    {{"--version"}, Kind::error, "unknown flag: --version"},
    {{"--Help"}, Kind::error, "unknown flag: --Help"},
    {{"--help-me=1"}, Kind::error, "unknown flag: --help-me"},
    {{"-v"}, Kind::error, "unknown shorthand flag: 'v' in -v"},
    {{"-H"}, Kind::error, "unknown shorthand flag: 'H' in -H"},
    {{"-help"}, Kind::error, "unknown shorthand flag: 'e' in -elp"},
    {{"-hx"}, Kind::error, "unknown shorthand flag: 'x' in -x"},
    {{"-xh"}, Kind::error, "unknown shorthand flag: 'x' in -xh"},
    {{"-h="}, Kind::error, "unknown shorthand flag: '=' in -="},
    {{"---"}, Kind::error, "bad flag syntax: ---"},
    {{"--=1"}, Kind::error, "bad flag syntax: --=1"},
    {{"-\xC3\xA9"}, Kind::error, "unknown shorthand flag: '\xC3\x83' in -\xC3\xA9"},
    {{"-\x01"}, Kind::error, "unknown shorthand flag: '\\x01' in -\x01"},
    {{"-'"}, Kind::error, "unknown shorthand flag: '\\'' in -'"},
};

TEST(CommandLine, EachCommandLineGivesItsOutcome) {
  for (const Case& c : kCases) {
    std::string shown;
    // The brackets make an empty word visible, as "[]".
    for (const std::string& w : c.words) shown += "[" + w + "]";
    SCOPED_TRACE(shown);
    const cli::ParseOutcome outcome = cli::parseCommandLine(c.words);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
  }
}

TEST(CommandLine, PositionalWordsKeepTheirOrderAroundFlagsAndAfterDoubleDash) {
  // The flag and the first "--" are consumed. An empty word and a lone "-" count as positional,
  // and after "--" so do "-h" and "--x".
  const cli::ParseOutcome outcome = cli::parseCommandLine({"a", "--help=false", "", "-", "b", "--", "-h", "--x"});
  EXPECT_EQ(outcome.kind, Kind::run);
  EXPECT_EQ(outcome.positional, (Words{"a", "", "-", "b", "-h", "--x"}));
}

TEST(CommandLine, WithoutAHelpFlagHelpIsRefusedAsARequestForHelp) {
  // Even "--help=false" is refused here, so the value does not matter. "-test.x" is passed over,
  // which leaves the "-h" after it to decide.
  for (const Words& words : {Words{"-h"}, Words{"--help"}, Words{"--help=false"}, Words{"-test.x", "-h"}}) {
    const cli::ParseOutcome outcome = cli::parseCommandLine(words, cli::HelpFlag::unknown);
    EXPECT_EQ(outcome.kind, Kind::error);
    EXPECT_EQ(outcome.message, cli::kHelpRequested);
  }
  EXPECT_EQ(cli::parseCommandLine({"--x"}, cli::HelpFlag::unknown).message, "unknown flag: --x");
}

TEST(Usage, HelpAndUsageTextsByteForByte) {
  // The long text ends in a space and a line end; the help text drops both before its own blank
  // line.
  const cli::Command command{"tarnSweep", "CLI utility for Vantor Steam", "CLI utility for Vantor Steam \n", nullptr};
  EXPECT_EQ(cli::usageText(command), "Usage:\n  tarnSweep [flags]\n\nFlags:\n  -h, --help   help for tarnSweep\n");
  EXPECT_EQ(cli::helpText(command),
            "CLI utility for Vantor Steam\n\nUsage:\n  tarnSweep [flags]\n\nFlags:\n  -h, --help   help for tarnSweep\n");
  EXPECT_EQ(cli::renderUsage({"tarnSweep __complete [command-line]", "__complete, __completeNoDesc", "__complete"}),
            "Usage:\n  tarnSweep __complete [command-line]\n\nAliases:\n  __complete, __completeNoDesc\n\n"
            "Flags:\n  -h, --help   help for __complete\n");
}

}  // namespace
