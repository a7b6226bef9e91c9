// Maps a drive letter of the prefix to a Linux folder as a player's drive settings do, through
// Wine's mount manager, which then knows the drive's target: "map_drive R /path". With no path
// it unmaps the letter. A link made in the prefix's dosdevices by hand is seen by the mount
// manager only when Wine's session starts anew.
#include <cstring>

#include "platform/wine/mount_manager-win32.h"

using platform::UnixDrive;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  alignas(UnixDrive) char asked[4096] = {};
  auto* drive = reinterpret_cast<UnixDrive*>(asked);
  drive->letter = static_cast<WCHAR>(argv[1][0] | 0x20);
  drive->type = DRIVE_FIXED;
  drive->size = sizeof(UnixDrive);
  if (argc == 3) {
    const std::size_t length = std::strlen(argv[2]) + 1;
    if (sizeof(UnixDrive) + length > sizeof asked) return 2;
    drive->mountPointAt = sizeof(UnixDrive);
    std::memcpy(asked + sizeof(UnixDrive), argv[2], length);
    drive->size = static_cast<ULONG>(sizeof(UnixDrive) + length);
  }
  const HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) return 1;
  DWORD length = 0;
  const BOOL done = DeviceIoControl(manager, platform::kDefineUnixDrive, asked, drive->size, nullptr, 0, &length, nullptr);
  CloseHandle(manager);
  return done ? 0 : 1;
}
