#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "platform/process/process.h"
#include "platform/process_facts.h"

namespace cmd {

// The program's one command: sweeps the working directory.
extern const cli::Command rootCommand;

// Runs the front end: reads the facts of the process once, then desktop-launch guard,
// completion requests, the command line, the sweep, with the words the process was started with. Ends the process with status 1 itself
// after a refusal; returns otherwise.
void Execute(const platform::StartArguments& start);

// Refuses a folder that is never a game's installation folder, then sweeps the working
// directory through the system's folder stack, which takes the paths the facts choose.
void sweepWorkingDirectory(const platform::ProcessFacts& facts);

// The run handler: sweepWorkingDirectory with the facts of this process, which Execute read.
// The command and its positional words are not looked at.
void runClean(const cli::Command& command, const std::vector<std::string>& words, const platform::ProcessFacts& facts);

}  // namespace cmd
