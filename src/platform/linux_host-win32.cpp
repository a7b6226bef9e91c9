#include <windows.h>

#include "platform/linux_host-win32.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

constexpr DWORD kLargestFileRead = 16 << 20;

}  // namespace

std::string linuxHostPath(std::string_view linuxPath) {
  std::string path = "\\\\?\\unix";
  for (const char c : linuxPath) path += c == '/' ? '\\' : c;
  return path;
}

std::optional<std::string> linuxPathOf(const std::string& windowsPath) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return std::nullopt;
  char* linuxPath = convert(wideText(windowsPath).c_str());
  if (!linuxPath) return std::nullopt;
  std::string path = linuxPath;
  HeapFree(GetProcessHeap(), 0, linuxPath);
  return path;
}

std::optional<std::string> linuxHostFileText(std::string_view linuxPath) {
  HANDLE file = CreateFileW(wideText(linuxHostPath(linuxPath)).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // Read to its end rather than by its size: the kernel's own files (the mount table) tell none.
  std::optional<std::string> text;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    text.emplace();
    char chunk[16 * 1024];
    for (DWORD got = 0;; text->append(chunk, got)) {
      if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr) || text->size() + got > kLargestFileRead) {
        text.reset();  // a part of a file could leave out what it had to say
        break;
      }
      if (got == 0) break;
    }
  }
  CloseHandle(file);
  return text;
}

}  // namespace platform
