#pragma once

#include <string>

namespace platform {

// The working directory exactly as the system reports it, at any length; the empty text when
// the system cannot tell.
std::string workingDirectory();

}  // namespace platform
