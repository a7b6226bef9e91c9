#include "platform/sources/native_linux_host-linux.h"
#include "platform/sources/start_check_sources.h"

namespace platform {

// The Linux program knows every folder by its identity alone: one judgement holds.
start_check::Verdict judgeStartHere(const StartFolder&, const ProcessFacts&) {
  NativeLinuxHost host;
  return start_check::judgeStart({&host, nullptr});
}

}  // namespace platform
