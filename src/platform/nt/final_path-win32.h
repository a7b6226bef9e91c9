#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

// The path the system keeps for an open folder or file, links resolved; form is VOLUME_NAME_DOS
// ("\\?\C:\..."), VOLUME_NAME_NT ("\Device\...") or another VOLUME_NAME_ value.
inline std::optional<std::wstring> finalPath(HANDLE handle, DWORD form) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                   FILE_NAME_NORMALIZED | form);
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return buffer.substr(0, length);
    buffer.resize(length);  // too small: length is the size needed, terminator included
  }
}

// Opens a folder (or file) only to ask about it: no rights to its contents, every sharing mode.
inline HANDLE openToQuery(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace platform
