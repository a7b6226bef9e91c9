#pragma once

#include <string>
#include <string_view>

#include "start_check/linux_host.h"
#include "start_check/verdict.h"
#include "start_check/windows_system.h"

namespace start_check {

// The systems a start is judged by: the Linux host (the Linux program's own system, or the one
// Wine runs on), and the Windows program's own. Either may be missing.
struct Sources {
  LinuxHost* linuxHost = nullptr;
  WindowsSystem* windows = nullptr;
};

// What refuses the start: the most telling role any system gives it, else a problem of the
// start under Wine, else a check that could not be carried out; nothing when none does.
Verdict judgeStart(const Sources& sources);

// What the start is to the Windows program's own system.
Verdict windowsVerdict(WindowsSystem& windows);

// Why a verdict refuses, as a refusal says it ("it is your home folder"); empty when it does not.
std::string reasonOf(const Verdict& verdict);

}  // namespace start_check
