// The plainest Windows sweep doing the benchmark's job, the yardstick for the Windows program:
// full paths from the working directory (in extended-length form, so any depth is reached),
// FindFirstFileW, DeleteFileW for files whose extension is listed or absent, RemoveDirectoryW
// for every folder below the start once its entries are handled. No link checks at all.
#include <windows.h>

#include <string>

namespace {

bool isSelected(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  if (!dot) return true;
  for (const wchar_t* listed : {L".bin", L".csv", L".dat", L".dcache", L".log", L".psolib", L".xpak", L".xpakdata"}) {
    if (wcscmp(dot, listed) == 0) return true;
  }
  return false;
}

void sweep(std::wstring& path) {
  const std::size_t length = path.size();
  path += L"\\*";
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path.c_str(), &data);
  path.resize(length);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const wchar_t* name = data.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
    path += L'\\';
    path += name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      sweep(path);
      RemoveDirectoryW(path.c_str());
    } else if (isSelected(name)) {
      DeleteFileW(path.c_str());
    }
    path.resize(length);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

int wmain() {
  wchar_t current[32768];
  const DWORD length = GetCurrentDirectoryW(32768, current);
  if (length == 0 || length >= 32768) return 1;
  std::wstring path = std::wstring(L"\\\\?\\") + std::wstring(current, length);
  if (path.back() == L'\\') path.pop_back();
  sweep(path);
  return 0;
}
