#include "platform/entry_removal-win32.h"

#include "platform/nt_status-win32.h"

namespace platform {
namespace {

NTSTATUS markForDeletion(HANDLE entry) {
  IO_STATUS_BLOCK io;
  FILE_DISPOSITION_INFORMATION disposition{TRUE};
  return NtSetInformationFile(entry, &io, &disposition, sizeof disposition, FileDispositionInformation);
}

}  // namespace

NTSTATUS removeOpenEntry(HANDLE entry) {
  const NTSTATUS status = markForDeletion(entry);
  if (status != kCannotDelete) return status;
  IO_STATUS_BLOCK io;
  FILE_BASIC_INFORMATION basic{};
  if (NTSTATUS failed = NtQueryInformationFile(entry, &io, &basic, sizeof basic, FileBasicInformation)) return failed;
  if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kDirectoryNotEmpty;
  if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) return status;
  FILE_BASIC_INFORMATION writable{};  // times and attributes left at zero stay as they are
  const ULONG attributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
  writable.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (NTSTATUS failed = NtSetInformationFile(entry, &io, &writable, sizeof writable, FileBasicInformation)) return failed;
  return markForDeletion(entry);
}

}  // namespace platform
