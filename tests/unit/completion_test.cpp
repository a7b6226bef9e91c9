/*
 * Checks the two halves of answering a shell's completion request. One finds the request word in a
 * command line and gives back the other words in their order; the other takes such words, the last
 * being the one to complete, and gives a directive and perhaps a diagnostic. Each half is tested
 * from its own table, so neither depends on the other's result.
 */
#include "cli/completion.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;
using Directive = cli::CompletionDirective;

const cli::Command kCommand{"tarnSweep", "", "", nullptr};

struct AnswerCase {
  Words words;  // the request's own words, the last being completed
  Directive directive;
  const char* failure;  // nullptr: no diagnostic
};

TEST(Completion, AnswersFollowTheLastWordAndWhatCameBefore) {
  // A diagnostic about parsing lists only the words before the last: for "x -y z" it shows [x -y].
  // A last word that starts with a dash turns file completion off, unless it holds a "=" or
  // follows "--".
  const AnswerCase cases[] = {
      {{""}, Directive::fileFallback, nullptr},
      {{"-"}, Directive::noFileCompletion, nullptr},
      {{"--he"}, Directive::noFileCompletion, nullptr},
      {{"--help"}, Directive::noFileCompletion, nullptr},
      {{"abc", "-"}, Directive::noFileCompletion, nullptr},
      {{"abc", "def"}, Directive::fileFallback, nullptr},
      {{"--", "-"}, Directive::fileFallback, nullptr},
      {{"--help="}, Directive::fileFallback, "Subcommand 'tarnSweep' does not support flag 'help'"},
      {{"-x=1"}, Directive::fileFallback, "Subcommand 'tarnSweep' does not support flag 'x'"},
      {{"--verbose", ""}, Directive::fileFallback,
       "Error while parsing flags from args [--verbose]: unknown flag: --verbose"},
      {{"-h", ""}, Directive::fileFallback, "Error while parsing flags from args [-h]: help requested"},
      {{"--x=1", "a"}, Directive::fileFallback, "Error while parsing flags from args [--x=1]: unknown flag: --x"},
      {{"a", "b", "--=v"}, Directive::fileFallback, nullptr},
      {{"--", "-x=1"}, Directive::fileFallback, nullptr},  // the pending failure is dropped after "--"
      {{"--", "--help", "x"}, Directive::fileFallback, nullptr},
      {{"a-b", "x"}, Directive::fileFallback, "Subcommand 'tarnSweep' does not support flag 'b'"},
      {{"x", "-y", "z"}, Directive::fileFallback, "Error while parsing flags from args [x -y]: unknown shorthand flag: 'y' in -y"},
  };
  for (const AnswerCase& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += "[" + w + "]";
    SCOPED_TRACE(shown);
    const cli::CompletionAnswer answer = cli::completionAnswerFor(kCommand, c.words);
    EXPECT_EQ(answer.directive, c.directive);
    // Both sides turn a missing diagnostic into the same text, so an empty message would still
    // differ from none.
    EXPECT_EQ(answer.failure.value_or("(none)"), c.failure ? c.failure : "(none)");
  }
}

TEST(Completion, RequestIsFoundPastFlagsAndTheirValues) {
  struct Found {
    Words commandLine;
    const char* requestWord;  // nullptr: not a request
    Words requestWords;
  };
  // A long flag without "=" takes the next word as its value: in "--flag __complete __complete a"
  // the first is the value and the second is the request, while "--flag __complete" holds no
  // request. "--x=1" brings its own value. A one-letter flag such as "-x" also takes the next
  // word, but "-abc" does not. A plain word or "--" in front ends the search.
  const Found cases[] = {
      {{"__complete", ""}, "__complete", {""}},
      {{"__completeNoDesc", "-"}, "__completeNoDesc", {"-"}},
      {{"__complete"}, "__complete", {}},
      {{"--x=1", "__complete", "a"}, "__complete", {"--x=1", "a"}},
      {{"-", "", "-abc", "__complete", "a"}, "__complete", {"-", "", "-abc", "a"}},
      {{"--flag", "value", "__complete", "a"}, "__complete", {"--flag", "value", "a"}},
      {{"--flag", "__complete", "__complete", "a"}, "__complete", {"--flag", "__complete", "a"}},
      {{"a", "__complete", "b"}, nullptr, {}},
      {{"-x", "__complete", "a"}, nullptr, {}},
      {{"-h", "__complete", "a"}, nullptr, {}},
      {{"--flag", "__complete"}, nullptr, {}},
      {{"--", "__complete", "a"}, nullptr, {}},
      {{"__Complete", "a"}, nullptr, {}},
      {{"__comp", "a"}, nullptr, {}},
      {{}, nullptr, {}},
  };
  for (const Found& c : cases) {
    std::string shown;
    for (const std::string& w : c.commandLine) shown += "[" + w + "]";
    SCOPED_TRACE(shown);
    const std::optional<cli::CompletionRequest> request = cli::findCompletionRequest(c.commandLine);
    // A mismatch has to stop the test, since the lines below read the request and a requestWord
    // that is null in the rows without one.
    ASSERT_EQ(request.has_value(), c.requestWord != nullptr);
    if (!request) continue;
    EXPECT_EQ(request->requestWord, c.requestWord);
    EXPECT_EQ(request->words, c.requestWords);
  }
}

}  // namespace
