#include <windows.h>

#include "platform/nt/final_path-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/start/folder_identity-win32.h"

namespace platform {
namespace {

// The volume's serial number and the folder's index on it, for a file system that cannot say
// what the folder's final path is.
std::optional<std::string> volumeAndIndex(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return std::to_string(information.dwVolumeSerialNumber) + ":" + std::to_string(information.nFileIndexHigh) + ":" +
         std::to_string(information.nFileIndexLow);
}

}  // namespace

// The final path names the folder's volume by its device, so drive letters, mounted folders,
// short names, letter case and links all come to the same text. (Under Wine a volume's serial
// number comes from its drive letter, so the index alone would tell one folder apart from itself.)
std::optional<FolderIdentity> identifyOpenFolder(HANDLE handle) {
  if (const std::optional<std::wstring> final = finalPath(handle, VOLUME_NAME_NT)) {
    return FolderIdentity{"path:" + narrowText(final->data(), final->size())};
  }
  if (const std::optional<std::string> index = volumeAndIndex(handle)) return FolderIdentity{"index:" + *index};
  return std::nullopt;
}

std::optional<FolderIdentity> identifyFolder(const std::string& path) {
  if (path.empty()) return std::nullopt;
  HANDLE handle = openToQuery(widePath(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FolderIdentity> identity = identifyOpenFolder(handle);
  CloseHandle(handle);
  return identity;
}

}  // namespace platform
