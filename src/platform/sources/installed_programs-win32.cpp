/*
 * Gathers install locations from the uninstall keys under both registry roots, skipping programs
 * for which absoluteFolder gives nothing; folders recorded twice stay twice in the result.
 */
#include "platform/sources/installed_programs-win32.h"

#include "platform/nt/absolute_folder-win32.h"
#include "platform/sources/registry-win32.h"
#include "text/ascii_case.h"

namespace platform {
namespace {

constexpr const wchar_t* kUninstallKeys[] = {
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
};

}  // namespace

std::vector<std::string> installedProgramFolders(const std::string& start) {
  std::string lower = start;
  for (char& c : lower) c = static_cast<char>(text::lowerAscii(c));
  // The closing backslash matters: a start of "C:\Users\x\AppData\Local" returns nothing, while
  // "C:\Users\x\AppData\Local\Game" goes on to the registry. The lowered copy serves this test
  // alone.
  if (lower.find("\\appdata\\local\\") == std::string::npos) return {};
  std::vector<std::string> folders;
  for (const RegistryRoot root : {RegistryRoot::machine, RegistryRoot::currentUser}) {
    for (const wchar_t* path : kUninstallKeys) {
      const RegistryKey key(root, path);
      for (const std::wstring& program : key.subkeys()) {
        if (std::optional<std::string> folder = absoluteFolder(key.text(L"InstallLocation", program))) {
          folders.push_back(std::move(*folder));
        }
      }
    }
  }
  return folders;
}

}  // namespace platform
