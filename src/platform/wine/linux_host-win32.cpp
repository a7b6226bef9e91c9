#include "platform/wine/linux_host-win32.h"

#include <windows.h>

#include "linux_texts/host_text_limit.h"
#include "platform/nt/nt_calls-win32.h"
#include "platform/nt/nt_status-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/wine/mount_manager-win32.h"

namespace platform {
namespace {

constexpr DWORD kLargestFileRead = linux_texts::kLargestHostFile;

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

std::optional<std::string> driveLinkTarget(wchar_t letter) {
  const HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) return std::nullopt;
  UnixDrive asked{};
  asked.letter = letter;
  alignas(UnixDrive) char answer[4096];
  DWORD length = 0;
  const BOOL told = DeviceIoControl(manager, kQueryUnixDrive, &asked, sizeof asked, answer, sizeof answer - 1, &length, nullptr);
  CloseHandle(manager);
  if (!told || length < sizeof(UnixDrive)) return std::nullopt;
  answer[length] = '\0';
  const auto* drive = reinterpret_cast<const UnixDrive*>(answer);
  if (drive->mountPointAt < sizeof(UnixDrive) || drive->mountPointAt >= length) return std::nullopt;
  return std::string(answer + drive->mountPointAt);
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
  // A FIFO or a device where the file should be says nothing the check could trust.
  Text answer = Text::unknown("it is no regular file");
  if (GetFileType(file) == FILE_TYPE_DISK) {
    std::string text;
    const DWORD error = readFromStart(file, text);
    // A part of a file could leave out what it had to say.
    if (error == ERROR_FILE_TOO_LARGE) answer = Text::unknown("larger than any such file");
    else if (error != 0) answer = Text::unknown("system error " + std::to_string(error));
    else answer = Text::of(std::move(text));
  }
  CloseHandle(file);
  return answer;
}

// Read to its end rather than by its size: the kernel's own files (the mount table) tell none.
// Each read names its offset, so that a read at the start finds the kernel's text written anew;
// through the native call, which, unlike a read with an OVERLAPPED, costs Wine no word with its
// server about a completion.
DWORD readFromStart(HANDLE file, std::string& text) {
  text.clear();
  char chunk[16 * 1024];
  for (;;) {
    IO_STATUS_BLOCK io{};
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(text.size());
    const NTSTATUS status = NtReadFile(file, nullptr, nullptr, nullptr, &io, chunk, sizeof chunk, &at, nullptr);
    if (status == kEndOfFile) return 0;
    if (status < 0) return RtlNtStatusToDosError(status);
    if (io.Information == 0) return 0;
    if (text.size() + io.Information > kLargestFileRead) return ERROR_FILE_TOO_LARGE;
    text.append(chunk, io.Information);
  }
}

std::optional<std::string> linuxHostFileText(std::string_view linuxPath) { return linuxHostFile(linuxPath).value(); }

}  // namespace platform
