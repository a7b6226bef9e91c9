/*
 * Checks the entries in order by their file attributes and stops at the first that settles the
 * answer: a missing entry or one of the wrong kind gives false, an unexpected system error gives
 * unknown, and an empty list gives true.
 */
#include "platform/sources/folder_entries-win32.h"

#include <windows.h>

#include "platform/nt/wide_path-win32.h"

namespace platform {

using start_check::Answer;

Answer<bool> holdsEntries(const std::string& folder, std::span<const start_check::Entry> entries) {
  for (const start_check::Entry& entry : entries) {
    std::string path = folder;
    // An empty entry path asks about the folder itself; "C:\" with "a/b" becomes "C:\a\b", without
    // a doubled separator.
    if (!entry.path.empty() && !path.ends_with('\\')) path += '\\';
    for (const char c : entry.path) path += c == '/' ? '\\' : c;
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED) {
        return Answer<bool>::of(false);
      }
      return Answer<bool>::unknown("system error " + std::to_string(error));
    }
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder != (entry.kind == start_check::EntryKind::folder)) return Answer<bool>::of(false);
  }
  return Answer<bool>::of(true);
}

}  // namespace platform
