#pragma once

#include <string>
#include <string_view>

#include "cli/command.h"

namespace cli {

// How a usage text is laid out: the use line, an optional aliases line, and whose help flag
// the flag table names.
struct UsageLayout {
  std::string useLine;
  std::string aliases;
  std::string_view helpFlagOwner;
};

std::string renderUsage(const UsageLayout& layout);

// The description, an empty line, then the usage text.
std::string helpText(const Command& command);
std::string usageText(const Command& command);

// "Error: " and the message, the usage text, then an empty line, all on standard error.
void reportError(std::string_view message, const std::string& usage);
void reportCommandLineError(const Command& command, std::string_view message);

// Prints the help text; a failure to do so is told on standard error only.
void showHelp(const Command& command);

}  // namespace cli
