#pragma once

#include <memory>

#include "platform/start_folder.h"
#include "start_check/start_judgement.h"

namespace platform {

// The sources the start check asks on this system about the start held: the Linux host on
// Linux and under Wine, the Windows program's own system on Windows.
class StartCheckSources {
 public:
  explicit StartCheckSources(const StartFolder& start);
  ~StartCheckSources();
  StartCheckSources(const StartCheckSources&) = delete;
  StartCheckSources& operator=(const StartCheckSources&) = delete;

  start_check::Sources sources();
  bool underWine() const;

 private:
  struct Systems;
  std::unique_ptr<Systems> systems_;
};

}  // namespace platform
