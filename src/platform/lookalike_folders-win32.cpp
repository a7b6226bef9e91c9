#include "platform/lookalike_folders.h"

#include <windows.h>

#include <optional>

#include "platform/folder_path.h"
#include "platform/process.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

// True unless the system says that nothing is at path: an answer it cannot give counts as
// something there.
bool mayExist(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace

// The start as Wine resolves it ("\\?\Z:\x\game") gives every folder on its path; each one's
// sibling with a dot added is asked for by an extended-length name, which Wine takes as it is.
// Above the drive's root no path is written alike: Wine names a folder there by another drive.
bool hasWineLookalikeOnPath(const std::string& workingDirectory) {
  if (!runningUnderWine()) return false;
  const std::optional<std::string> resolved = resolvedPath(workingDirectory);
  if (!resolved) return true;
  std::wstring path = wideText(*resolved);
  if (!path.starts_with(L"\\\\?\\")) path.insert(0, L"\\\\?\\");
  const std::size_t rootEnd = path.find(L'\\', 4);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  for (; rootEnd != std::wstring::npos && path.size() > rootEnd + 1; path.erase(path.rfind(L'\\'))) {
    if (mayExist(path + L'.')) return true;
  }
  return false;
}

}  // namespace platform
