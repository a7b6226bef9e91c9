#pragma once

#include <string>
#include <vector>

namespace cli {

struct ParseOutcome {
  enum class Kind { run, help, error };
  Kind kind = Kind::run;
  std::vector<std::string> positional;  // for run: every word that is not a flag, in order
  std::string message;                  // for error: what was refused
};

// Whether the help flag exists while parsing. A completion request parses with no flag at all,
// so there -h and --help are refused as a request for help.
enum class HelpFlag { known, unknown };

inline constexpr const char* kHelpRequested = "help requested";

// Decides from the words after the program's name whether to run, show help or refuse.
// The help flag (-h, --help) is the only flag; the last setting of it wins.
ParseOutcome parseCommandLine(const std::vector<std::string>& words, HelpFlag helpFlag = HelpFlag::known);

}  // namespace cli
