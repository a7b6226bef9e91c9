#include "platform/walk/entry_removal-win32.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "platform/nt/nt_calls-win32.h"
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

// The SID at offset in a self-relative security descriptor of length bytes, as bytes; empty
// when it does not fit.
std::basic_string_view<unsigned char> sidAt(const unsigned char* descriptor, ULONG length, ULONG offset) {
  constexpr ULONG kHead = 8;  // revision, count, authority
  if (offset == 0 || offset > length || length - offset < kHead) return {};
  const ULONG size = kHead + 4 * static_cast<ULONG>(descriptor[offset + 1]);
  if (length - offset < size) return {};
  return {descriptor + offset, size};
}

// Whether the file's owner may read it, as the open file's security tells: Wine makes it of the
// Unix mode (the owner's read bit an allowing entry for the owner, or a denying one when the
// group or others may read), the first entry naming the owner and reading deciding. None when
// it cannot be told.
std::optional<bool> ownerMayRead(HANDLE entry) {
  alignas(8) unsigned char descriptor[4096];
  ULONG length = 0;
  if (NtQuerySecurityObject(entry, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor,
                            sizeof descriptor, &length) < 0) {
    return std::nullopt;
  }
  length = length > sizeof descriptor ? sizeof descriptor : length;
  SECURITY_DESCRIPTOR_RELATIVE head;
  if (length < sizeof head) return std::nullopt;
  std::memcpy(&head, descriptor, sizeof head);
  const auto owner = sidAt(descriptor, length, head.Owner);
  if (!(head.Control & SE_SELF_RELATIVE) || !(head.Control & SE_DACL_PRESENT) || owner.empty()) return std::nullopt;
  if (head.Dacl == 0 || head.Dacl > length || length - head.Dacl < sizeof(ACL)) return std::nullopt;
  ACL list;
  std::memcpy(&list, descriptor + head.Dacl, sizeof list);
  for (ULONG at = head.Dacl + sizeof list, left = list.AceCount; left > 0; --left) {
    ACE_HEADER ace;
    if (length - at < sizeof ace + sizeof(ACCESS_MASK)) return std::nullopt;
    std::memcpy(&ace, descriptor + at, sizeof ace);
    if (ace.AceSize < sizeof ace + sizeof(ACCESS_MASK) || length - at < ace.AceSize) return std::nullopt;
    ACCESS_MASK mask;
    std::memcpy(&mask, descriptor + at + sizeof ace, sizeof mask);
    const ULONG sid = at + sizeof ace + sizeof mask;
    const bool ofOwner = sidAt(descriptor, at + ace.AceSize, sid) == owner;
    const bool decides = (ace.AceType == ACCESS_ALLOWED_ACE_TYPE || ace.AceType == ACCESS_DENIED_ACE_TYPE) && ofOwner &&
                         (mask & FILE_READ_DATA);
    if (decides) return ace.AceType == ACCESS_ALLOWED_ACE_TYPE;
    at += ace.AceSize;
  }
  return false;
}

// Where the system has no such mark (Wine 8 among them): the attribute goes for the mark and
// is set again straight after it, whether the mark failed or not, so the file that stays is
// read-only again. Wine keeps the attribute in the file's Unix mode, and taking it away gives
// the owner read and write, while setting it back takes only write away (0000 comes back
// 0400), and it removes or rewrites Samba's attribute of the file: no exact way back. A file
// of other names is left, as a file in use, so that those names stay exactly as they were, and
// so is one whose owner may not read it, whose mode would not come back should it not go.
NTSTATUS markForDeletionWithoutTheAttribute(HANDLE entry, ULONG attributes) {
  if (namesOf(entry) != 1u || ownerMayRead(entry) != true) return kSharingViolation;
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
