#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/start/folder_identity-posix.h"
#include "platform/start/start_folder.h"
#include "platform/start/working_directory.h"

namespace platform {

// "." is the working directory the kernel keeps for the process: it is the folder the process
// stands in, whatever its path now names.
// The Linux program has no facts to heed: it never runs under Wine.
StartFolder StartFolder::open(const ProcessFacts&) {
  StartFolder start;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return start;
  start.handle_ = fd;
  start.path_ = workingDirectory();
  struct stat status;
  if (fstat(fd, &status) == 0) start.identity_ = identityOf(status);
  start.whereTheProcessStands_ = true;
  return start;
}

void StartFolder::close(Handle handle) { ::close(static_cast<int>(handle)); }

}  // namespace platform
