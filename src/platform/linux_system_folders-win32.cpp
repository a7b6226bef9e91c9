#include "platform/linux_system_folders-win32.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "folders/system_folders.h"
#include "platform/folder_identity.h"
#include "platform/folder_path.h"
#include "platform/host_process-win32.h"
#include "platform/linux_host-win32.h"
#include "platform/process.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

// A name Wine gives without the prefix that says how it is taken ("\\?\", "\??\").
std::wstring_view withoutPrefix(std::wstring_view name) {
  if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\??\\")) name.remove_prefix(4);
  return name;
}

std::wstring_view parentOf(std::wstring_view name) {
  const std::size_t cut = name.rfind(L'\\');
  if (cut == std::wstring_view::npos) return {};
  // A drive's root keeps its separator: "Z:\usr" lies in "Z:\".
  return name.substr(0, cut > 0 && name[cut - 1] == L':' ? cut + 1 : cut);
}

// Whether the folder Wine names name (its identity, asked once) is the host's folder at
// linuxPath: by Wine's name for that path, or where Wine does not tell it, by the identity of
// the folder its Linux path reaches.
bool isHostFolder(std::wstring_view name, const std::optional<FolderIdentity>& identity, const std::string& linuxPath) {
  if (const std::optional<std::wstring> named = hostNtName(linuxPath); named && withoutPrefix(*named) == name) return true;
  return identity && identifyFolder(linuxHostPath(linuxPath)) == identity;
}

}  // namespace

// Wine names the start and the host's folders alike, by the same Linux paths through the same
// drives; the folders' identities are asked besides, so that neither source alone decides.
void addLinuxSystemFolders(std::vector<ProtectedFolder>& folders, const std::string& workingDirectory) {
  if (!runningUnderWine()) return;
  const std::optional<std::string> resolved = resolvedPath(workingDirectory);
  if (!resolved) return;
  const std::wstring wide = wideText(*resolved);
  const std::wstring_view start = withoutPrefix(wide);
  const std::wstring_view parent = parentOf(start);
  // Wine names the root of each mounted file system as the root of a drive, a folder handed in
  // by a bind mount included, so what is mounted where needs no second look here.
  const std::optional<FolderIdentity> parentIdentity = identifyFolder(narrowText(parent.data(), parent.size()));
  for (const std::string_view systemFolder : folders::kSystemFolderParents) {
    if (isHostFolder(parent, parentIdentity, std::string(systemFolder))) {
      folders.push_back({FolderRole::osFolder, workingDirectory});
      break;
    }
  }
  const std::optional<FolderIdentity> startIdentity = identifyFolder(*resolved);
  for (const std::string_view gameFolder : folders::kSystemGameFolders) {
    if (isHostFolder(start, startIdentity, std::string(gameFolder))) folders.push_back({FolderRole::osFolder, workingDirectory});
  }
}

}  // namespace platform
