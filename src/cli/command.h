#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Command;
using RunHandler = void (*)(const Command& command, const std::vector<std::string>& words);

// A command as the front end shows and runs it; its only flag is the help flag.
struct Command {
  std::string_view name;
  std::string_view shortDescription;
  std::string_view longDescription;
  RunHandler run;
};

}  // namespace cli
