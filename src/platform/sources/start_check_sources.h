#pragma once

#include "platform/process_facts.h"
#include "platform/start/start_folder.h"
#include "start_check/start_judgement.h"

namespace platform {

// The start check's verdict on the start held, asked of this system's sources: the Linux host
// on Linux and under Wine, the Windows program's own system on Windows.
start_check::Verdict judgeStartHere(const StartFolder& start, const ProcessFacts& facts);

}  // namespace platform
