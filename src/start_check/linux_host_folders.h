#pragma once

#include "start_check/linux_host.h"
#include "start_check/verdict.h"

namespace start_check {

// What the start is to the Linux host (the Linux program's own system, or the one Wine runs
// on): its most telling role by the rules, a check that could not be carried out, or nothing.
Verdict linuxHostVerdict(LinuxHost& host);

}  // namespace start_check
