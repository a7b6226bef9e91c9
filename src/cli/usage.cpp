#include "cli/usage.h"

#include "platform/process/process.h"

namespace cli {
namespace {

// One line per shown flag; with the help flag alone the usage column sits three spaces after it.
std::string flagTable(std::string_view helpFlagOwner) {
  return "  -h, --help   help for " + std::string(helpFlagOwner) + "\n";
}

std::string withoutTrailingSpace(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string renderUsage(const UsageLayout& layout) {
  std::string text = "Usage:\n  " + layout.useLine + "\n";
  if (!layout.aliases.empty()) text += "\nAliases:\n  " + layout.aliases + "\n";
  text += "\nFlags:\n" + withoutTrailingSpace(flagTable(layout.helpFlagOwner)) + "\n";
  return text;
}

std::string usageText(const Command& command) {
  return renderUsage({std::string(command.name) + " [flags]", {}, command.name});
}

std::string helpText(const Command& command) {
  return withoutTrailingSpace(command.longDescription) + "\n\n" + usageText(command);
}

void reportError(std::string_view message, const std::string& usage) {
  platform::writeText(platform::Stream::error, "Error: " + std::string(message) + "\n" + usage + "\n");
}

void reportCommandLineError(const Command& command, std::string_view message) {
  reportError(message, usageText(command));
}

void showHelp(const Command& command) {
  if (platform::writeText(platform::Stream::output, helpText(command))) {
    platform::writeText(platform::Stream::error, "Error: the help text could not be written to standard output\n");
  }
}

}  // namespace cli
