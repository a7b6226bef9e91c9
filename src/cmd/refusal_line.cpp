/*
 * Builds the refusal message from the start's path, quoted when needed, and the verdict's reason.
 */
#include "cmd/refusal_line.h"

#include "cli/quote.h"
#include "start_check/start_judgement.h"

namespace cmd {

std::string refusalLine(std::string_view start, const start_check::Verdict& verdict) {
  return "Error: refusing to sweep " + cli::quoteWhenNeeded(start) + ": " + start_check::reasonOf(verdict) + "\n";
}

}  // namespace cmd
