#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace linux_texts {

// The real user id that a Linux process's status text (/proc/PID/status) gives on its
// "Uid:" line, which lists the real, effective, saved and file-system ids in that order; none
// when the text holds no such line or its first word is no number.
std::optional<std::uint32_t> realUserIdInProcessStatus(std::string_view text);

// The id of the process the kernel started last, as its load text (/proc/loadavg) gives it
// last: "0.49 0.84 0.98 3/261 21710"; none when the text does not end in such a number.
std::optional<std::uint32_t> lastProcessIdInLoadAverage(std::string_view text);

// The value of the variable name in a Linux process's environment text (/proc/PID/environ:
// NAME=VALUE entries, each ended by a NUL); none when it holds no such entry.
std::optional<std::string> variableInProcessEnvironment(std::string_view environment, std::string_view name);

}  // namespace linux_texts
