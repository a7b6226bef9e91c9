#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace start_check {

// The real user id that a Linux process's status text (/proc/PID/status) gives on its
// "Uid:" line, which lists the real, effective, saved and file-system ids in that order; none
// when the text holds no such line or its first word is no number.
std::optional<std::uint32_t> realUserIdInProcessStatus(std::string_view text);

// The value of the variable name in a Linux process's environment text (/proc/PID/environ:
// NAME=VALUE entries, each ended by a NUL); none when it holds no such entry.
std::optional<std::string> variableInProcessEnvironment(std::string_view environment, std::string_view name);

}  // namespace start_check
