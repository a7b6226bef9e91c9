#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/process_facts.h"

namespace platform {

enum class Stream { output, error };

// Writes UTF-8 text as it is to a pipe or file; a console gets it so that every character
// shows. Line ends are never translated.
MaybeError writeText(Stream stream, std::string_view text);

// Settles, before anything is written, how the process meets the system: on Linux a write to
// a pipe whose reader has gone then fails like any other write instead of ending the process.
void prepareProcess();

// What the system hands main: the count and the words, the program's own name first.
struct StartArguments {
  int count = 0;
  char** words = nullptr;
};

// The words after the program's own name, as UTF-8 texts. Linux passes main's words on as they
// are; Windows splits its own wide command line, since main's narrow words are in a code page
// that may not hold every character.
std::vector<std::string> argumentWords(const StartArguments& start);

// What the system tells of the process that started this one.
struct ParentProcess {
  enum class State {
    unknown,  // none the system can name: under Wine, a Linux process started this one
    running,
    ended,    // the system names a parent, but it has already gone
  } state = State::unknown;
  std::string imageName;  // the bare executable file name, while it runs
  // While it runs: the bare executable file name of the process that started it in turn, while
  // that runs too; empty when the system names none (under Wine a process a Linux process
  // started has none), it has gone, or the system will not say.
  std::string startersImageName;
};

ParentProcess parentProcess();

// True when the process has a console that no other process shares: one made for it alone
// when it started, as a double-click gives it, never the console of a prompt it was typed in.
bool hasConsoleOfItsOwn();

void sleepSeconds(unsigned seconds);

[[noreturn]] void exitProcess(int status);

std::optional<std::string> environmentVariable(const char* name);

struct AppendOutcome {
  enum class Kind { appended, notOpened, notWritten } kind = Kind::appended;
  std::string description;  // the system's words for the failure
};

// Appends text to the named file, creating it as an ordinary writable file when missing.
AppendOutcome appendToFile(const std::string& path, std::string_view text);

}  // namespace platform
