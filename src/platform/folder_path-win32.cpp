#include <windows.h>

#include "folders/path_names.h"
#include "platform/final_path-win32.h"
#include "platform/folder_path.h"
#include "platform/wide_path-win32.h"

namespace platform {

std::vector<std::string> namesAlong(std::string_view path) {
  for (std::string_view prefix : {"\\\\?\\UNC\\", "\\\\?\\", "\\\\.\\"}) {
    if (path.starts_with(prefix)) {
      path.remove_prefix(prefix.size());
      break;
    }
  }
  return folders::namesSeparatedBy(path, "\\/");
}

std::optional<std::string> resolvedPath(const std::string& path) {
  HANDLE handle = openToQuery(widePath(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<std::wstring> final = finalPath(handle, VOLUME_NAME_DOS);
  CloseHandle(handle);
  if (!final) return std::nullopt;
  return narrowText(final->data(), final->size());
}

// Windows looks names up in any letter case, and so does Wine where the Linux name differs.
bool holdsFolderNamedAnyCase(const std::string& path, std::string_view name) {
  std::string entry = path;
  if (entry.empty() || entry.back() != '\\') entry += '\\';
  entry += name;
  const DWORD attributes = GetFileAttributesW(widePath(entry).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
