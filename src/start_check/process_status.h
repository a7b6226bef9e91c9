#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace start_check {

// The real user id that a Linux process's status text (/proc/PID/status) gives on its
// "Uid:" line, which lists the real, effective, saved and file-system ids in that order; none
// when the text holds no such line or its first word is no number.
std::optional<std::uint32_t> realUserIdInProcessStatus(std::string_view text);

}  // namespace start_check
