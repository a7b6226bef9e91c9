#include "platform/sources/lookalike_folders.h"

#include <windows.h>

#include <optional>

#include "platform/nt/wide_path-win32.h"
#include "platform/start/folder_path.h"

namespace platform {
namespace {

enum class Presence { absent, present, unknown };

// Wine looks a name up in any letter case, and as it writes names (a byte that is not UTF-8
// reads as U+FFFD), by listing the folder: where the folder cannot be listed it cannot say.
Presence presenceOf(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return Presence::present;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Presence::absent : Presence::unknown;
}

}  // namespace

// The start as Wine resolves it ("\\?\Z:\x\game") gives every folder on its path; each one's
// sibling with a dot added is asked for by an extended-length name, which Wine takes as it is.
// Above the drive's root no path is written alike: Wine names a folder there by another drive.
std::optional<start_check::WineStartProblem> wineLookalikeProblem(const std::string& workingDirectory) {
  const std::optional<std::string> resolved = resolvedPath(workingDirectory);
  if (!resolved) return start_check::WineStartProblem::lookalikeUnknown;
  std::wstring path = wideText(*resolved);
  // Wine writes every byte that is not UTF-8 as U+FFFD: a sibling differing only there reads
  // alike, and no name asked for can tell.
  if (path.find(L'\uFFFD') != std::wstring::npos) return start_check::WineStartProblem::lookalikeUnknown;
  if (!path.starts_with(L"\\\\?\\")) path.insert(0, L"\\\\?\\");
  const std::size_t rootEnd = path.find(L'\\', 4);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  std::optional<start_check::WineStartProblem> problem;
  for (; rootEnd != std::wstring::npos && path.size() > rootEnd + 1; path.erase(path.rfind(L'\\'))) {
    const Presence sibling = presenceOf(path + L'.');
    if (sibling == Presence::present) return start_check::WineStartProblem::lookalike;
    if (sibling == Presence::unknown) problem = start_check::WineStartProblem::lookalikeUnknown;
  }
  return problem;
}

}  // namespace platform
