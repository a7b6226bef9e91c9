#include <windows.h>

#include "platform/nt/wide_path-win32.h"
#include "platform/start/working_directory.h"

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

}  // namespace platform
