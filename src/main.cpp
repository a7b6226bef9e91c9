#include <cstdlib>

#include "cmd/clean.h"
#include "platform/process/process.h"

// An exception nothing catches ends the program without the runtime's report of it: that
// report links in a demangler of C++ names, a sixth of the Windows program's size.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int main(int argc, char** argv) {
  platform::prepareProcess();
  cmd::Execute({argc, argv});
  return 0;
}
