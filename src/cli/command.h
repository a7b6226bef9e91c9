#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/process_facts.h"

namespace cli {

struct Command;
// The facts are the process's, as the front end read them when it started.
using RunHandler = void (*)(const Command& command, const std::vector<std::string>& words, const platform::ProcessFacts& facts);

// A command as the front end shows and runs it; its only flag is the help flag.
struct Command {
  std::string_view name;
  std::string_view shortDescription;
  std::string_view longDescription;
  RunHandler run;
};

}  // namespace cli
