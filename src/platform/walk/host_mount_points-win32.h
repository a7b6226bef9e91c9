#pragma once

#include <string>
#include <vector>

#include "platform/nt/nt_handle-win32.h"
#include "platform/process_facts.h"

namespace platform {

// The folders another file system is mounted on, as Wine names them ("\??\Z:\..."), kept as
// current as the host's mount table that Wine's server sees (the facts' hostMountTable). A mount
// can be made while the sweep runs, so the table's text is read again at each look, through a
// handle held from the start (the kernel writes the table afresh for every read from its start;
// Wine passes on no sign of a change), and the points, which cost Wine a lookup each, are worked
// out again only when that text has changed.
class HostMountPoints {
 public:
  // The table of the program's own process, which the facts name.
  explicit HostMountPoints(const ProcessFacts& facts);

  // The points as the table has them now; as last read when it cannot be read again, and none
  // when it never could be.
  const std::vector<std::wstring>& now();

 private:
  Handle table_;
  std::string text_;   // the table's text the points were worked out from
  std::string fresh_;  // the latest reading, kept to save its memory between looks
  std::vector<std::wstring> points_;
};

}  // namespace platform
