#include <windows.h>

#include "text/lexical_path.h"
#include "platform/final_path-win32.h"
#include "platform/host_process-win32.h"
#include "platform/linux_host-win32.h"
#include "platform/nt_handle-win32.h"
#include "platform/process.h"
#include "platform/wide_path-win32.h"
#include "platform/working_directory.h"
#include "start_check/process_status.h"

namespace platform {

std::string workingDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) return narrowText(buffer.data(), length);
    buffer.resize(length);  // too small: length is the size needed, terminator included
  }
}

// Windows keeps the text a folder was entered by, links and all, and so does Wine, which takes
// it from PWD. But Wine writes that text through the drive letters of its prefix: with a drive
// mapped to a library's steamapps, "~/Lib/steamapps/common" reads "S:\common". Under Wine the
// shell's own PWD (which Wine keeps from the program's environment, so it is read from the
// host's) is the named one, as a Linux path of the host, when it leads to the folder the process
// stands in.
std::optional<std::string> namedWorkingDirectory() {
  if (!runningUnderWine()) return std::nullopt;
  const std::optional<std::string> variable =
      start_check::variableInProcessEnvironment(hostEnvironment().value_or(""), "PWD");
  if (!variable || !variable->starts_with('/')) return std::nullopt;
  std::string named = linuxHostPath(text::lexicallyNormal(*variable));
  const HANDLE there = openToQuery(widePath(named));
  if (there == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle folder(there);
  const HANDLE here = openToQuery(L".");
  if (here == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle standing(here);
  if (!isSameHostFolder(folder.get(), standing.get())) return std::nullopt;
  return named;
}

}  // namespace platform
