#include <windows.h>

#include "platform/nt/final_path-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/start/folder_path.h"

namespace platform {

std::optional<std::string> resolvedPath(const std::string& path) {
  HANDLE handle = openToQuery(widePath(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<std::wstring> final = finalPath(handle, VOLUME_NAME_DOS);
  CloseHandle(handle);
  if (!final) return std::nullopt;
  return narrowText(final->data(), final->size());
}

}  // namespace platform
