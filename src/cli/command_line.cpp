#include "cli/command_line.h"

#include <optional>
#include <string_view>

#include "cli/quote.h"

namespace cli {
namespace {

using Refusal = std::optional<std::string>;

constexpr std::string_view kHelpDisplayName = "-h, --help";

std::optional<bool> parseBoolean(std::string_view text) {
  for (std::string_view yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == yes) return true;
  }
  for (std::string_view no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

Refusal setHelpFrom(std::string_view value, bool& help) {
  const std::optional<bool> parsed = parseBoolean(value);
  if (!parsed) {
    return "invalid argument " + quoteText(value) + " for " + quoteText(kHelpDisplayName) +
           " flag: parseBoolean: parsing " + quoteText(value) + ": invalid syntax";
  }
  help = *parsed;
  return std::nullopt;
}

Refusal parseLongFlag(const std::string& word, bool& help, HelpFlag helpFlag) {
  const std::string_view body = std::string_view(word).substr(2);
  if (body.front() == '-' || body.front() == '=') return "bad flag syntax: " + word;
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  if (name != "help") return "unknown flag: --" + std::string(name);
  if (helpFlag == HelpFlag::unknown) return std::string(kHelpRequested);
  if (equals == std::string_view::npos) {
    help = true;
    return std::nullopt;
  }
  return setHelpFrom(body.substr(equals + 1), help);
}

Refusal parseShorthands(const std::string& word, bool& help, HelpFlag helpFlag) {
  std::string_view rest = std::string_view(word).substr(1);
  while (!rest.empty()) {
    if (rest.starts_with("test.")) return std::nullopt;  // a test runner's own flags pass unseen
    const char c = rest.front();
    if (c != 'h') {
      return "unknown shorthand flag: " + quoteByte(static_cast<unsigned char>(c)) + " in -" + std::string(rest);
    }
    if (helpFlag == HelpFlag::unknown) return std::string(kHelpRequested);
    if (rest.size() > 2 && rest[1] == '=') return setHelpFrom(rest.substr(2), help);
    help = true;
    rest.remove_prefix(1);
  }
  return std::nullopt;
}

bool isPositional(const std::string& word) { return word.size() < 2 || word.front() != '-'; }

}  // namespace

ParseOutcome parseCommandLine(const std::vector<std::string>& words, HelpFlag helpFlag) {
  ParseOutcome outcome;
  bool help = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (isPositional(word)) {
      outcome.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      outcome.positional.insert(outcome.positional.end(), words.begin() + static_cast<long>(i) + 1, words.end());
      break;
    }
    const Refusal refusal = word[1] == '-' ? parseLongFlag(word, help, helpFlag) : parseShorthands(word, help, helpFlag);
    if (refusal) return ParseOutcome{ParseOutcome::Kind::error, {}, *refusal};
  }
  if (help) return ParseOutcome{ParseOutcome::Kind::help, {}, {}};
  return outcome;
}

}  // namespace cli
