#pragma once

#include <string>
#include <string_view>

#include "start_check/verdict.h"

namespace cmd {

// The one line that refuses a sweep of start, line end included.
std::string refusalLine(std::string_view start, const start_check::Verdict& verdict);

}  // namespace cmd
