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

std::optional<std::string> linuxHostFileText(std::string_view linuxPath) {
  HANDLE file = CreateFileW(wideText(linuxHostPath(linuxPath)).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> text;
  LARGE_INTEGER size;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart < kLargestFileRead) {
    std::string read(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (ReadFile(file, read.data(), static_cast<DWORD>(read.size()), &got, nullptr)) {
      read.resize(got);
      text = std::move(read);
    }
  }
  CloseHandle(file);
  return text;
}

}  // namespace platform
