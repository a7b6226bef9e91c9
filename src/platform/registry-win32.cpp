#include "platform/registry-win32.h"

#include "platform/wide_path-win32.h"

namespace platform {

RegistryKey::RegistryKey(HKEY root, const wchar_t* path) {
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
}

RegistryKey::~RegistryKey() {
  if (key_) RegCloseKey(key_);
}

std::optional<std::string> RegistryKey::text(const wchar_t* value, const wchar_t* subkey) const {
  if (!key_) return std::nullopt;
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    // Text types only; an expandable one comes back expanded.
    const LSTATUS status = RegGetValueW(key_, subkey, value, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes);
    if (status == ERROR_MORE_DATA) {
      buffer.resize(buffer.size() * 2 + bytes / sizeof(wchar_t));
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    const std::size_t length = wcsnlen(buffer.data(), bytes / sizeof(wchar_t));
    if (length == 0) return std::nullopt;
    return narrowText(buffer.data(), length);
  }
}

std::vector<std::wstring> RegistryKey::subkeys() const {
  std::vector<std::wstring> names;
  if (!key_) return names;
  wchar_t name[256];  // the longest name a key can have, and its terminator
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(std::size(name));
    const LSTATUS status = RegEnumKeyExW(key_, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;  // no key is named so long; pass it over
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace platform
