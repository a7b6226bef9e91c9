// Looks for a completion request in a command line and answers it.
#include "cli/completion.h"
#include "fuzz_words.h"

namespace {
const cli::Command kCommand{"tarnSweep", "", "", nullptr};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Even empty input gives one word, an empty one.
  const std::vector<std::string> words = wordsFrom(data, size);
  const std::optional<cli::CompletionRequest> request = cli::findCompletionRequest(words);
  if (!request) return 0;
  // Just one word of the line may be gone: three words leave two here, and a lone word leaves
  // none, which ends the run below.
  FUZZ_CHECK(request->words.size() + 1 == words.size());
  FUZZ_CHECK(request->requestWord == cli::kCompletionRequestWord || request->requestWord == cli::kCompletionRequestSynonym);
  if (request->words.empty()) return 0;
  const cli::CompletionAnswer answer = cli::completionAnswerFor(kCommand, request->words);
  const int directive = static_cast<int>(answer.directive);
  FUZZ_CHECK(directive == 0 || directive == 4);
  // A failure must come with directive 0, so 4 passes only without one.
  FUZZ_CHECK(!answer.failure || directive == 0);
  return 0;
}
