#pragma once

#include <optional>
#include <string>

namespace platform {

// A failed system operation: what was attempted, on which path, and the system's own error code.
struct SystemError {
  std::string operation;
  std::string path;
  long code = 0;
};

// Operations return this next to their work: empty when they succeeded.
using MaybeError = std::optional<SystemError>;

}  // namespace platform
