#include "cli/completion.h"

#include <algorithm>
#include <string_view>

#include "cli/command_line.h"
#include "cli/usage.h"
#include "platform/process/process.h"

namespace cli {
namespace {

bool hasEquals(std::string_view word) { return word.find('=') != std::string_view::npos; }

// A flag that may take the next word as its value while the request word is looked for.
bool mayTakeValue(std::string_view word) {
  return !hasEquals(word) && (word.starts_with("--") || (word.size() == 2 && word[0] == '-'));
}

// A word that names a flag as the word before the one being completed: "--name" or "-x".
bool isFlagWord(std::string_view word) {
  return (word.size() >= 3 && word[1] == '-') || (word.size() >= 2 && word[0] == '-' && word[1] != '-');
}

std::string flagNameOf(std::string_view flag) {
  return std::string(flag.starts_with("--") ? flag.substr(2) : flag.substr(flag.size() - 1));
}

std::optional<std::string> findRequestWord(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") return std::nullopt;
    if (mayTakeValue(word)) {
      if (words.size() - i - 1 <= 1) return std::nullopt;
      ++i;
      continue;
    }
    if (word.empty() || word.front() == '-') continue;
    if (word == kCompletionRequestWord || word == kCompletionRequestSynonym) return word;
    return std::nullopt;
  }
  return std::nullopt;
}

std::string bracketed(const std::vector<std::string>& words) {
  std::string text = "[";
  for (std::size_t i = 0; i < words.size(); ++i) text += (i ? " " : "") + words[i];
  return text + "]";
}

struct FlagValueCheck {
  std::string toComplete;
  std::string flagName;  // non-empty: a flag the command does not have
};

// Settles the word to complete and whether it is the value of a flag, either written into it
// ("--name=va") or standing before it ("--name va"). Any flag named so is unknown: while a
// request is answered the command has none.
FlagValueCheck checkFlagValue(const std::string& last, const std::vector<std::string>& before) {
  const bool dashed = !last.empty() && last.front() == '-';
  if (dashed && !hasEquals(last)) return {last, {}};
  FlagValueCheck check{last, {}};
  if (dashed) {
    const std::string_view prefix = std::string_view(last).substr(0, last.find('='));
    check.flagName = flagNameOf(prefix);
    if (!check.flagName.empty()) return check;
    check.toComplete = last.substr(last.find('=') + 1);
  }
  if (!before.empty() && isFlagWord(before.back()) && !hasEquals(before.back())) check.flagName = flagNameOf(before.back());
  return check;
}

const char* directiveName(CompletionDirective directive) {
  return directive == CompletionDirective::noFileCompletion ? "offer-nothing" : "fall-back-to-files";
}

std::string requestUsage(const Command& command) {
  return renderUsage({std::string(command.name) + " " + kCompletionRequestWord + " [command-line]",
                      std::string(kCompletionRequestWord) + ", " + kCompletionRequestSynonym, kCompletionRequestWord});
}

}  // namespace

std::optional<CompletionRequest> findCompletionRequest(const std::vector<std::string>& words) {
  const std::optional<std::string> requestWord = findRequestWord(words);
  if (!requestWord) return std::nullopt;
  CompletionRequest request{*requestWord, words};
  request.words.erase(std::find(request.words.begin(), request.words.end(), *requestWord));
  return request;
}

CompletionAnswer completionAnswerFor(const Command& command, const std::vector<std::string>& words) {
  const std::vector<std::string> before(words.begin(), words.end() - 1);
  FlagValueCheck check = checkFlagValue(words.back(), before);
  if (!check.flagName.empty()) check.toComplete = words.back();

  const ParseOutcome parsed = parseCommandLine(before, HelpFlag::unknown);
  if (parsed.kind == ParseOutcome::Kind::error) {
    return {CompletionDirective::fileFallback, "Error while parsing flags from args " + bracketed(before) + ": " + parsed.message};
  }
  const bool flagCompletion = std::find(before.begin(), before.end(), "--") == before.end();
  if (!check.flagName.empty() && flagCompletion) {
    return {CompletionDirective::fileFallback,
            "Subcommand '" + std::string(command.name) + "' does not support flag '" + check.flagName + "'"};
  }
  const bool completingFlag = check.toComplete.starts_with("-") && !hasEquals(check.toComplete);
  return {flagCompletion && completingFlag ? CompletionDirective::noFileCompletion : CompletionDirective::fileFallback, {}};
}

int answerCompletionRequest(const Command& command, const CompletionRequest& request) {
  if (request.words.empty()) {
    reportError("requires at least 1 arg(s), only received 0", requestUsage(command));
    return 1;
  }
  const CompletionAnswer answer = completionAnswerFor(command, request.words);
  if (answer.failure && !reportCompletionError(*answer.failure)) return 1;
  const int directive = static_cast<int>(answer.directive);
  std::string directiveLine = ":";  // built step by step: gcc 12 warns wrongly on ":" + to_string
  directiveLine += std::to_string(directive);
  directiveLine += '\n';
  platform::writeText(platform::Stream::output, directiveLine);
  platform::writeText(platform::Stream::error,
                      std::string("Completion ended with directive: ") + directiveName(answer.directive) + "\n");
  return 0;
}

bool reportCompletionError(const std::string& message) {
  const std::string line = "[Debug] [Error] " + message + "\n";
  const std::optional<std::string> debugFile = platform::environmentVariable(kCompletionDebugFileVariable);
  if (debugFile && !debugFile->empty()) {
    const platform::AppendOutcome appended = platform::appendToFile(*debugFile, line);
    if (appended.kind == platform::AppendOutcome::Kind::notWritten) {
      platform::writeText(platform::Stream::error, "Error: " + appended.description + "\n");
      return false;
    }
  }
  platform::writeText(platform::Stream::error, line);
  return true;
}

}  // namespace cli
