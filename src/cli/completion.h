#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

inline constexpr const char* kCompletionRequestWord = "__complete";
inline constexpr const char* kCompletionRequestSynonym = "__completeNoDesc";
inline constexpr const char* kCompletionDebugFileVariable = "BASH_COMP_DEBUG_FILE";

// What a shell's completion script may do next: fall back to file names, or offer nothing.
enum class CompletionDirective { fileFallback = 0, noFileCompletion = 4 };

struct CompletionRequest {
  std::string requestWord;         // which of the two request words was used
  std::vector<std::string> words;  // the command line less the first copy of that word
};

// The command line is a request when the first word that is no flag (nor a flag's value) is a
// request word.
std::optional<CompletionRequest> findCompletionRequest(const std::vector<std::string>& words);

struct CompletionAnswer {
  CompletionDirective directive = CompletionDirective::fileFallback;
  std::optional<std::string> failure;  // a diagnostic for the script's debug output
};

// The answer to a request's words, the last of which is the one being completed; needs at least one.
CompletionAnswer completionAnswerFor(const Command& command, const std::vector<std::string>& words);

// Writes the answer and returns the exit status.
int answerCompletionRequest(const Command& command, const CompletionRequest& request);

// Writes "[Debug] [Error] " and the message to standard error and, when the debug-file variable
// names a file, appends it there. Returns false only when that file took the line but could not
// write it; the failure has then been reported.
[[nodiscard]] bool reportCompletionError(const std::string& message);

}  // namespace cli
