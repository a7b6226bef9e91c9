#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { machine, currentUser };

// A registry key open for reading, closed when it goes; one that cannot be opened reads as
// empty. Read through ntdll, which every program loads anyway: the registry's own library
// costs a Wine start several milliseconds more.
class RegistryKey {
 public:
  RegistryKey(RegistryRoot root, std::wstring_view path);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // A text value as UTF-8, environment strings ("%USERPROFILE%") expanded in an expandable
  // one; none when the value is missing, holds no text or is empty. subkey, when given, names
  // the key below this one that holds the value.
  std::optional<std::string> text(std::wstring_view value, std::wstring_view subkey = {}) const;

  // The names of the keys directly below this one.
  std::vector<std::wstring> subkeys() const;

 private:
  RegistryKey(HANDLE parent, std::wstring_view path);
  HANDLE key_ = nullptr;
};

// The text form ("S-1-5-21-...") of the user this process runs as, the name of that user's
// key in the list of profiles.
std::optional<std::wstring> processUserSid();

}  // namespace platform
