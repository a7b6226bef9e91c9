#include "cmd/clean.h"

#include "clean/clean.h"
#include "cli/command_line.h"
#include "cli/completion.h"
#include "cli/desktop_guard.h"
#include "cli/usage.h"
#include "cmd/refusal_line.h"
#include "platform/process/process.h"
#include "platform/sources/start_check_sources.h"
#include "platform/walk/folder_stack.h"
#include "start_check/start_judgement.h"

namespace cmd {

const cli::Command rootCommand{
    "tarnSweep",
    "CLI utility for Vantor Steam",
    "CLI utility for Vantor Steam",
    runClean,
};

namespace {

// A sweep of a folder that is never a game's installation folder (a root, a home or above it,
// the system's own folders, saves), of a start that is not the folder the process stands in,
// or of one that cannot be checked, is refused: the reason goes to standard error and the
// process ends with status 1, touching nothing.
void startFolderGuard(const platform::StartFolder& start, const platform::ProcessFacts& facts) {
  if (start.path().empty()) return;  // nothing would be swept
  const start_check::Verdict verdict = platform::judgeStartHere(start, facts);
  if (!start_check::refuses(verdict)) return;
  // A start Wine could not enter is named as the player knows it, by its Linux path.
  const std::string& named = start.unenterable().value_or(start.path());
  platform::writeText(platform::Stream::error, refusalLine(named, verdict));
  platform::exitProcess(1);
}

}  // namespace

void sweepWorkingDirectory(const platform::ProcessFacts& facts) {
  platform::StartFolder start = platform::StartFolder::open(facts);
  startFolderGuard(start, facts);
  platform::SystemFolderStack folders(std::move(start), facts);  // an unknown start is never held: nothing goes
  clean::Uninstall(folders);
}

void runClean(const cli::Command&, const std::vector<std::string>&, const platform::ProcessFacts& facts) {
  sweepWorkingDirectory(facts);
}

void Execute(const platform::StartArguments& start) {
  const platform::ProcessFacts facts = platform::processFacts();  // the one time the system is asked
  cli::desktopLaunchGuard(facts);
  const std::vector<std::string> words = platform::argumentWords(start);
  if (const std::optional<cli::CompletionRequest> request = cli::findCompletionRequest(words)) {
    if (cli::answerCompletionRequest(rootCommand, *request) != 0) platform::exitProcess(1);
    return;
  }
  const cli::ParseOutcome outcome = cli::parseCommandLine(words);
  switch (outcome.kind) {
    case cli::ParseOutcome::Kind::error:
      cli::reportCommandLineError(rootCommand, outcome.message);
      platform::exitProcess(1);
    case cli::ParseOutcome::Kind::help:
      cli::showHelp(rootCommand);
      return;
    case cli::ParseOutcome::Kind::run:
      rootCommand.run(rootCommand, outcome.positional, facts);
      return;
  }
}

}  // namespace cmd
