/*
 * Names and reads the Linux host's files from a program running under Wine. A Linux path becomes a
 * name that Win32 calls can open, and a Windows path becomes a Linux one through an export of
 * Wine's kernel32. Reading tells a file that is absent from one that is denied or could not be
 * read whole.
 */
#include <windows.h>

#include "platform/linux_host-win32.h"
#include "start_check/linux_host.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

constexpr DWORD kLargestFileRead = start_check::kLargestHostFile;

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
  // Windows' own kernel32 lacks this export, so outside Wine there is no answer.
  if (!convert) return std::nullopt;
  char* linuxPath = convert(wideText(windowsPath).c_str());
  if (!linuxPath) return std::nullopt;
  std::string path = linuxPath;
  // Wine allocates the result on the process heap and leaves it to the caller, so it is freed once
  // copied.
  HeapFree(GetProcessHeap(), 0, linuxPath);
  return path;
}

start_check::Answer<std::string> linuxHostFile(std::string_view linuxPath) {
  using Text = start_check::Answer<std::string>;
  HANDLE file = CreateFileW(wideText(linuxHostPath(linuxPath)).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Text::nothing();
    if (error == ERROR_ACCESS_DENIED) return Text::denied("access denied");
    return Text::unknown("system error " + std::to_string(error));
  }
  // Read to its end rather than by its size: the kernel's own files (the mount table) tell none.
  Text answer = Text::nothing();  // a FIFO, a device: no file to read
  if (GetFileType(file) == FILE_TYPE_DISK) {
    std::string text;
    char chunk[16 * 1024];
    DWORD got = 0;
    bool read = true;
    // At the end of the file ReadFile succeeds with got at 0, so a successful read that leaves got
    // above 0 means the limit stopped the loop.
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0 && text.size() + got <= kLargestFileRead) {
      text.append(chunk, got);
    }
    // A part of a file could leave out what it had to say.
    if (!read) answer = Text::unknown("system error " + std::to_string(GetLastError()));
    else if (got > 0) answer = Text::unknown("larger than any such file");
    else answer = Text::of(std::move(text));
  }
  CloseHandle(file);
  return answer;
}

std::optional<std::string> linuxHostFileText(std::string_view linuxPath) { return linuxHostFile(linuxPath).value(); }

}  // namespace platform
