#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A registry key open for reading, closed when it goes; one that cannot be opened reads as
// empty. Each value is read from the open key: under Wine every opening is a trip to its server.
class RegistryKey {
 public:
  RegistryKey(HKEY root, const wchar_t* path);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // A text value as UTF-8, environment strings ("%USERPROFILE%") expanded; none when the value
  // is missing, holds no text or is empty. subkey, when given, is the key below this one.
  std::optional<std::string> text(const wchar_t* value, const wchar_t* subkey = nullptr) const;

  // The names of the keys directly below this one.
  std::vector<std::wstring> subkeys() const;

 private:
  HKEY key_ = nullptr;
};

}  // namespace platform
