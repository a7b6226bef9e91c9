// Parses a command line and renders its outcome as the program would print it.
#include "cli/command_line.h"
#include "cli/usage.h"
#include "fuzz_words.h"

namespace {
const cli::Command kCommand{"tarnSweep", "CLI utility for Vantor Steam", "CLI utility for Vantor Steam", nullptr};
// Spells out the whole help text expected for kCommand, so a change to the command's name,
// description or help layout must be made here too.
const std::string kHelp =
    "CLI utility for Vantor Steam\n\nUsage:\n  tarnSweep [flags]\n\nFlags:\n  -h, --help   help for tarnSweep\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = wordsFrom(data, size);
  // The same words are parsed with the help flag known and unknown, as the allowed outcomes
  // differ.
  for (cli::HelpFlag helpFlag : {cli::HelpFlag::known, cli::HelpFlag::unknown}) {
    const cli::ParseOutcome outcome = cli::parseCommandLine(words, helpFlag);
    switch (outcome.kind) {
      case cli::ParseOutcome::Kind::error: {
        // An error must carry a message and hand over no positional words.
        FUZZ_CHECK(!outcome.message.empty() && outcome.positional.empty());
        const std::string report = "Error: " + outcome.message + "\n" + cli::usageText(kCommand) + "\n";
        // Two line ends are expected: one that closes the usage text and the one added above.
        FUZZ_CHECK(report.ends_with("help for tarnSweep\n\n"));
        break;
      }
      case cli::ParseOutcome::Kind::help:
        FUZZ_CHECK(helpFlag == cli::HelpFlag::known && cli::helpText(kCommand) == kHelp);
        break;
      case cli::ParseOutcome::Kind::run:
        // The parser may use up words but must not make new ones.
        FUZZ_CHECK(outcome.positional.size() <= words.size());
        break;
    }
  }
  return 0;
}
