#pragma once

#include <string>

#include "platform/process_facts.h"

namespace testing_fs {

// True in a test program built "as on Windows": under Wine, the Windows layer is given the facts
// with Wine's part off, so that it takes the paths it takes on Windows itself.
constexpr bool kAsOnWindows =
#ifdef TARNSWEEP_AS_ON_WINDOWS
    true;
#else
    false;
#endif

// What a test program's own folder is called: the name ctest gives it, with "-as-on-windows"
// after it for a program built as on Windows, so that the two builds never share one.
inline std::string ownFolderName(std::string name) { return kAsOnWindows ? name + "-as-on-windows" : name; }

// The facts the system's folder stack is given in a test: the process's own, with Wine's part
// off in a program built as on Windows.
inline platform::ProcessFacts stackFacts() {
  platform::ProcessFacts facts = platform::processFacts();
  if (kAsOnWindows) facts.underWine = false;
  return facts;
}

}  // namespace testing_fs
