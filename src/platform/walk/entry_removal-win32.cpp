#include "platform/walk/entry_removal-win32.h"

#include <optional>

#include "platform/nt/nt_status-win32.h"

namespace platform {
namespace {

constexpr auto kFileDispositionInformationEx = static_cast<FILE_INFORMATION_CLASS>(64);
constexpr ULONG kDispositionDelete = 0x1;
constexpr ULONG kDispositionIgnoreReadOnly = 0x10;
constexpr NTSTATUS kSharingViolation = static_cast<NTSTATUS>(0xC0000043);  // what a file in use answers

NTSTATUS markForDeletion(HANDLE entry) {
  IO_STATUS_BLOCK io;
  FILE_DISPOSITION_INFORMATION disposition{TRUE};
  return NtSetInformationFile(entry, &io, &disposition, sizeof disposition, FileDispositionInformation);
}

// Windows 10 from 1809 on marks a read-only file for deletion as it is, so neither the file
// nor its other names ever lose the attribute.
NTSTATUS markReadOnlyForDeletion(HANDLE entry) {
  IO_STATUS_BLOCK io;
  ULONG flags = kDispositionDelete | kDispositionIgnoreReadOnly;
  return NtSetInformationFile(entry, &io, &flags, sizeof flags, kFileDispositionInformationEx);
}

// Wine 8 has no such mark, nor Windows before 1809.
bool isUnsupported(NTSTATUS status) {
  return status == kNotImplemented || status == kInvalidInfoClass || status == kInvalidParameter || status == kNotSupported;
}

NTSTATUS setAttributes(HANDLE entry, ULONG attributes) {
  IO_STATUS_BLOCK io;
  FILE_BASIC_INFORMATION basic{};  // times left at zero stay as they are
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return NtSetInformationFile(entry, &io, &basic, sizeof basic, FileBasicInformation);
}

// The number of names the open file has; none when the system will not say.
std::optional<ULONG> namesOf(HANDLE entry) {
  IO_STATUS_BLOCK io;
  FILE_STANDARD_INFORMATION standard{};
  if (NtQueryInformationFile(entry, &io, &standard, sizeof standard, FileStandardInformation) < 0) return std::nullopt;
  return standard.NumberOfLinks;
}

// Where the system has no such mark (Wine 8 among them): the attribute goes for the mark and
// is set again straight after it, whether the mark failed or not, so the file that stays is
// read-only again. Wine keeps the attribute in the file's Unix mode, and taking it away gives
// the owner read and write, while setting it back takes only write away (0000 comes back
// 0400), and it removes or rewrites Samba's attribute of the file: no exact way back. A file
// of other names is left, as a file in use, so that those names stay exactly as they were.
NTSTATUS markForDeletionWithoutTheAttribute(HANDLE entry, ULONG attributes) {
  if (namesOf(entry) != 1u) return kSharingViolation;
  if (NTSTATUS failed = setAttributes(entry, attributes & ~FILE_ATTRIBUTE_READONLY)) return failed;
  const NTSTATUS marked = markForDeletion(entry);
  setAttributes(entry, attributes);
  return marked;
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
  const NTSTATUS marked = markReadOnlyForDeletion(entry);
  if (!isUnsupported(marked)) return marked;
  return markForDeletionWithoutTheAttribute(entry, basic.FileAttributes);
}

}  // namespace platform
