#include "cmd/clean.h"

#include "clean/clean.h"
#include "cli/command_line.h"
#include "cli/completion.h"
#include "cli/desktop_guard.h"
#include "cli/usage.h"
#include "cmd/start_folder_check.h"
#include "platform/folder_stack.h"
#include "platform/process.h"

namespace cmd {

const cli::Command rootCommand{
    "tarnSweep",
    "CLI utility for Vantor Steam",
    "CLI utility for Vantor Steam",
    runClean,
};

void sweepWorkingDirectory(const platform::ProcessFacts& facts) {
  platform::StartFolder start = platform::StartFolder::open();
  startFolderGuard(start);
  platform::SystemFolderStack folders(std::move(start), facts);  // an unknown start is never held: nothing goes
  clean::Uninstall(folders);
}

void runClean(const cli::Command&, const std::vector<std::string>&) { sweepWorkingDirectory(platform::processFacts()); }

void Execute(const platform::StartArguments& start) {
  cli::desktopLaunchGuard();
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
      rootCommand.run(rootCommand, outcome.positional);
      return;
  }
}

}  // namespace cmd
