#pragma once

#include <windows.h>
#include <winioctl.h>

namespace platform {

// Wine's mount manager ("\\.\MountPointManager"): the questions about a drive letter's Unix
// target, and the head of what is asked and answered; the texts follow the head, each at its
// offset from the head's start.
constexpr DWORD kQueryUnixDrive = CTL_CODE('m', 33, METHOD_BUFFERED, FILE_READ_ACCESS);
constexpr DWORD kDefineUnixDrive = CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

struct UnixDrive {
  ULONG size;
  ULONG type;
  ULONG fileSystem;
  DWORD serial;
  ULONGLONG device;
  WCHAR letter;
  USHORT mountPointAt;
  USHORT deviceAt;
  USHORT labelAt;
};

}  // namespace platform
