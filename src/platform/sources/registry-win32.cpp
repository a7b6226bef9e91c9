/*
 * Reads registry keys and the current user's SID through ntdll's native calls. A key is opened by
 * a counted name, under the machine's root, the user's own root or a key already open, and its
 * handle belongs to the RegistryKey until the destructor closes it. Values, subkey names and the
 * token's user all arrive through one loop that enlarges a byte buffer until the answer fits, and
 * are then read in place from that buffer. Failures give no error code: the caller gets a null
 * key, no value or a shorter list.
 */
#include "platform/sources/registry-win32.h"

#include <winternl.h>

#include "platform/nt/wide_path-win32.h"

// Not declared by the SDK's user-mode headers; exported by ntdll.
extern "C" {
NTSTATUS NTAPI NtOpenKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes);
NTSTATUS NTAPI NtQueryValueKey(HANDLE key, PUNICODE_STRING name, int informationClass, PVOID buffer, ULONG length,
                               PULONG needed);
NTSTATUS NTAPI NtEnumerateKey(HANDLE key, ULONG index, int informationClass, PVOID buffer, ULONG length,
                              PULONG needed);
NTSTATUS NTAPI RtlOpenCurrentUser(ACCESS_MASK access, PHANDLE key);
NTSTATUS NTAPI NtOpenProcessToken(HANDLE process, ACCESS_MASK access, PHANDLE token);
NTSTATUS NTAPI NtQueryInformationToken(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, PVOID buffer,
                                       ULONG length, PULONG needed);
}

namespace platform {
namespace {

constexpr int kKeyBasicInformation = 0;
constexpr int kKeyValuePartialInformation = 2;
constexpr NTSTATUS kBufferOverflow = static_cast<NTSTATUS>(0x80000005);
constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000023);
constexpr std::wstring_view kMachine = L"\\Registry\\Machine\\";

// The layout the kernel fills in, so field order and sizes must stay; data is only the first byte
// of dataLength bytes that run on past the struct.
struct KeyValuePartialInformation {
  ULONG titleIndex;
  ULONG type;
  ULONG dataLength;
  UCHAR data[1];
};

struct KeyBasicInformation {
  LARGE_INTEGER lastWriteTime;
  ULONG titleIndex;
  ULONG nameLength;  // in bytes
  WCHAR name[1];
};

// Borrows the text without copying it, so the text must outlive the result. Lengths are in bytes
// and no terminator is needed: "Desktop" gives 14.
UNICODE_STRING counted(std::wstring_view text) {
  const USHORT bytes = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  return {bytes, bytes, const_cast<wchar_t*>(text.data())};
}

// With a null parent the path must be a full one from \Registry; with a parent it is relative to
// it. The caller closes the handle returned.
HANDLE openKey(HANDLE parent, std::wstring_view path) {
  UNICODE_STRING name = counted(path);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, parent, nullptr);
  HANDLE key = nullptr;
  return NT_SUCCESS(NtOpenKey(&key, KEY_READ, &attributes)) ? key : nullptr;
}

// Queries into a buffer that grows until the answer fits; false when it fails otherwise.
template <typename Query>
bool queryGrowing(std::vector<unsigned char>& buffer, Query query) {
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = query(buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (NT_SUCCESS(status)) return true;
    if (status != kBufferOverflow && status != kBufferTooSmall) return false;
    // Doubling covers a reported size no larger than the buffer, so each retry has more room and
    // the loop cannot repeat at the same size.
    buffer.resize(needed > buffer.size() ? needed : buffer.size() * 2);
  }
}

std::optional<std::wstring> expanded(const std::wstring& text) {
  std::wstring buffer(text.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    // A result of 9 for "C:\Users" keeps 8 characters. A length above the buffer's size is the
    // room needed, and the next turn expands again.
    if (length <= buffer.size()) return buffer.substr(0, length - 1);  // length counts the terminator
    buffer.resize(length);
  }
}

}  // namespace

RegistryKey::RegistryKey(RegistryRoot root, std::wstring_view path) {
  if (root == RegistryRoot::machine) {
    key_ = openKey(nullptr, std::wstring(kMachine) + std::wstring(path));
    return;
  }
  HANDLE user = nullptr;
  if (!NT_SUCCESS(RtlOpenCurrentUser(KEY_READ, &user))) return;
  key_ = openKey(user, path);
  // The opened key stays valid without the root it was opened from, so the root is closed whether
  // or not openKey succeeded.
  NtClose(user);
}

RegistryKey::RegistryKey(HANDLE parent, std::wstring_view path) : key_(openKey(parent, path)) {}

RegistryKey::~RegistryKey() {
  if (key_) NtClose(key_);
}

std::optional<std::string> RegistryKey::text(std::wstring_view value, std::wstring_view subkey) const {
  // The temporary key closes itself once its text is read; its call passes no subkey, so this
  // recurses once at most.
  if (!subkey.empty()) return key_ ? RegistryKey(key_, subkey).text(value) : std::nullopt;
  if (!key_) return std::nullopt;
  UNICODE_STRING name = counted(value);
  std::vector<unsigned char> buffer(sizeof(KeyValuePartialInformation) + MAX_PATH * sizeof(wchar_t));
  if (!queryGrowing(buffer, [&](void* data, ULONG length, ULONG* needed) {
        return NtQueryValueKey(key_, &name, kKeyValuePartialInformation, data, length, needed);
      })) {
    return std::nullopt;
  }
  const auto* information = reinterpret_cast<const KeyValuePartialInformation*>(buffer.data());
  if (information->type != REG_SZ && information->type != REG_EXPAND_SZ) return std::nullopt;
  // The stored length is in bytes and an odd last byte is dropped: 15 bytes give 7 characters.
  std::wstring text(reinterpret_cast<const wchar_t*>(information->data), information->dataLength / sizeof(wchar_t));
  text.resize(wcsnlen(text.c_str(), text.size()));  // the stored terminator, if any, and what follows it
  std::optional<std::wstring> result = information->type == REG_EXPAND_SZ ? expanded(text) : text;
  if (!result || result->empty()) return std::nullopt;
  return narrowText(result->data(), result->size());
}

std::vector<std::wstring> RegistryKey::subkeys() const {
  std::vector<std::wstring> names;
  std::vector<unsigned char> buffer(sizeof(KeyBasicInformation) + 256 * sizeof(wchar_t));
  // A key that did not open skips the loop and yields an empty list. The buffer is kept between
  // turns, so room gained for one long name serves the later ones.
  for (ULONG index = 0; key_; ++index) {
    if (!queryGrowing(buffer, [&](void* data, ULONG length, ULONG* needed) {
          return NtEnumerateKey(key_, index, kKeyBasicInformation, data, length, needed);
        })) {
      break;  // past the last one
    }
    const auto* information = reinterpret_cast<const KeyBasicInformation*>(buffer.data());
    // The name has no terminator, so its length must be passed: 10 bytes make 5 characters.
    names.emplace_back(information->name, information->nameLength / sizeof(wchar_t));
  }
  return names;
}

std::optional<std::wstring> processUserSid() {
  HANDLE token = nullptr;
  if (!NT_SUCCESS(NtOpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))) return std::nullopt;
  std::vector<unsigned char> buffer(sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE);
  const bool known = queryGrowing(buffer, [&](void* data, ULONG length, ULONG* needed) {
    return NtQueryInformationToken(token, TokenUser, data, length, needed);
  });
  // The answer is already in the buffer, so the token can go before the result is checked, which
  // covers both outcomes.
  NtClose(token);
  if (!known) return std::nullopt;
  UNICODE_STRING text{};
  // The SID pointer leads into buffer, which must live until this call is done. TRUE makes the
  // call allocate the text, hence the copy into sid before it is freed.
  if (!NT_SUCCESS(RtlConvertSidToUnicodeString(&text, reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, TRUE))) {
    return std::nullopt;
  }
  std::wstring sid(text.Buffer, text.Length / sizeof(wchar_t));
  RtlFreeUnicodeString(&text);
  return sid;
}

}  // namespace platform
