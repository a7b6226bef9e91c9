// The program's sweep as it runs on Windows itself, for the tests under Wine: the facts of the
// process with Wine's part off, so that the folder stack takes the paths it takes on Windows
// (no Wine guard on entering, status queries and removals). Only a test builds this program;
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
