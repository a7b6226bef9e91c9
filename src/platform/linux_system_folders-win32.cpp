#include "platform/linux_system_folders-win32.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "folders/system_folders.h"
#include "platform/final_path-win32.h"
#include "platform/folder_path.h"
#include "platform/host_process-win32.h"
#include "platform/nt_handle-win32.h"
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

// The folder Wine names name, opened only to ask about it; no handle when it cannot be opened.
Handle openedToQuery(std::wstring_view name) {
  const HANDLE handle = openToQuery(widePath(narrowText(name.data(), name.size())));
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Whether the folder Wine names name (held open as folder) is the host's folder at linuxPath:
// by Wine's name for that path, or where Wine does not tell it, by device and inode, as the
// Linux program compares them (a bind mount of "/usr/local" is "/usr/local").
bool isHostFolder(std::wstring_view name, const Handle& folder, const std::string& linuxPath) {
  if (const std::optional<std::wstring> named = hostNtName(linuxPath); named && withoutPrefix(*named) == name) return true;
  return folder.get() && isHostFolderAt(folder.get(), linuxPath);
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
  // Wine names the root of each mounted file system as the root of a drive, refused as such; a
  // folder bound elsewhere from inside one ("/usr/local" onto "/srv/x") is told by its inode.
  const Handle parentFolder = openedToQuery(parent);
  for (const std::string_view systemFolder : folders::kSystemFolderParents) {
    if (isHostFolder(parent, parentFolder, std::string(systemFolder))) {
      folders.push_back({FolderRole::osFolder, workingDirectory});
      break;
    }
  }
  const Handle startFolder = openedToQuery(start);
  for (const std::string_view gameFolder : folders::kSystemGameFolders) {
    if (isHostFolder(start, startFolder, std::string(gameFolder))) folders.push_back({FolderRole::osFolder, workingDirectory});
  }
}

}  // namespace platform
