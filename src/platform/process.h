#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

enum class Stream { output, error };

// Writes UTF-8 text as it is to a pipe or file; a console gets it so that every character
// shows. Line ends are never translated.
MaybeError writeText(Stream stream, std::string_view text);

// The words after the program's own name, as UTF-8 texts.
std::vector<std::string> argumentWords();

// The bare executable file name of the process that started this one, when the system can tell.
std::optional<std::string> parentImageName();

void sleepSeconds(unsigned seconds);

[[noreturn]] void exitProcess(int status);

std::optional<std::string> environmentVariable(const char* name);

// True when the program runs under Wine rather than on the system it was built for.
bool runningUnderWine();

struct AppendOutcome {
  enum class Kind { appended, notOpened, notWritten } kind = Kind::appended;
  std::string description;  // the system's words for the failure
};

// Appends text to the named file, creating it as an ordinary writable file when missing.
AppendOutcome appendToFile(const std::string& path, std::string_view text);

}  // namespace platform
