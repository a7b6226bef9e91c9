#include <windows.h>

#include "platform/start/folder_identity-win32.h"
#include "platform/start/start_folder.h"
#include "platform/start/working_directory.h"
#include "platform/wine/host_process-win32.h"

namespace platform {

// "." is the one look-up of the working directory by the system. Under Wine that look-up goes
// by the Windows text Wine made of the Linux working directory, so the folder it opened is
// checked against the one the Linux process stands in.
StartFolder StartFolder::open(const ProcessFacts& facts) {
  StartFolder start;
  HANDLE handle = CreateFileW(L".", FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return start;
  start.handle_ = reinterpret_cast<Handle>(handle);
  start.path_ = workingDirectory();
  start.identity_ = identifyOpenFolder(handle);
  start.whereTheProcessStands_ = !facts.underWine || isHostWorkingDirectory(handle, facts);
  if (!start.whereTheProcessStands_) start.unenterable_ = hostWorkingDirectoryWineCannotEnter(facts);
  return start;
}

void StartFolder::close(Handle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace platform
