#include <windows.h>

#include "platform/nt/absolute_folder-win32.h"
#include "platform/sources/registry-win32.h"
#include "platform/sources/windows_folders-win32.h"

namespace platform {
namespace {

using start_check::Anchor;

// Where the shell records these folders: the first with environment strings, the second as
// plain paths, each under the user's key and, for the public ones, the machine's.
constexpr const wchar_t* const kShellFolderKeys[] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
};

struct RecordedFolder {
  const wchar_t* value;  // its name in the shell's keys
  Anchor anchor;
};

const RecordedFolder kOwnFolders[] = {
    {L"Desktop", Anchor::personalFolder},
    {L"Personal", Anchor::documents},
    {L"{374DE290-123F-4565-9164-39C4925E467B}", Anchor::personalFolder},  // Downloads
    {L"My Music", Anchor::personalFolder},
    {L"My Pictures", Anchor::personalFolder},
    {L"My Video", Anchor::personalFolder},
    {L"My Videos", Anchor::personalFolder},  // Wine's name for it
    {L"{4C5C32FF-BB9D-43B0-B5B4-2D72E54EAAA4}", Anchor::savedGamesFolder},
    {L"Local AppData", Anchor::windowsDataFolder},
    {L"{A520A1A4-1780-4FF6-BD18-167343C5AF16}", Anchor::windowsDataFolder},  // LocalLow
    {L"AppData", Anchor::windowsDataFolder},
};

const RecordedFolder kPublicFolders[] = {
    {L"Common Desktop", Anchor::personalFolder},
    {L"Common Documents", Anchor::documents},
    {L"{3D644C9B-1FB8-4F30-9B45-F670235F79C0}", Anchor::personalFolder},  // Downloads
    {L"CommonMusic", Anchor::personalFolder},
    {L"CommonPictures", Anchor::personalFolder},
    {L"CommonVideo", Anchor::personalFolder},
    {L"Common AppData", Anchor::windowsDataFolder},  // ProgramData
};

void addFolders(start_check::NamedFolderList& folders, std::span<const RecordedFolder> table, RegistryRoot root) {
  for (const wchar_t* path : kShellFolderKeys) {
    const RegistryKey key(root, path);
    for (const RecordedFolder& folder : table) folders.add(folder.anchor, absoluteFolder(key.text(folder.value)));
  }
}

}  // namespace

void addRecordedPersonalFolders(start_check::NamedFolderList& folders) {
  addFolders(folders, kOwnFolders, RegistryRoot::currentUser);
  addFolders(folders, kPublicFolders, RegistryRoot::machine);
}

}  // namespace platform
