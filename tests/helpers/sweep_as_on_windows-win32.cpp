// The program's sweep as it runs on Windows itself, for the tests under Wine: the facts of the
// process with Wine's part off, so that the start folder, the start check and the folder stack
// take the paths they take on Windows (no Wine guard on entering and removals, the start not
// checked against the host's working directory). Only a test builds this program;
// the one people run has no way to switch the guard off and always heeds the facts it reads.
// It sweeps as the program does when started with no words.
#include "cmd/clean.h"
#include "platform/process/process.h"
#include "platform/process_facts.h"

int main() {
  platform::prepareProcess();
  platform::ProcessFacts facts = platform::processFacts();
  facts.underWine = false;
  cmd::sweepWorkingDirectory(facts);
  return 0;
}
