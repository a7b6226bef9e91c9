#include "platform/sources/native_linux_host-linux.h"
#include "platform/sources/start_check_sources.h"

namespace platform {

struct StartCheckSources::Systems {
  NativeLinuxHost host;
};

StartCheckSources::StartCheckSources(const StartFolder&, const ProcessFacts&, ChainComparison)
    : systems_(std::make_unique<Systems>()) {}
StartCheckSources::~StartCheckSources() = default;

// The Linux program knows every folder by its identity alone.
bool StartCheckSources::chainsUnchanged() const { return true; }

start_check::Sources StartCheckSources::sources() { return {&systems_->host, nullptr}; }

}  // namespace platform
