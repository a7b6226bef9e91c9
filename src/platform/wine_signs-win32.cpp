/*
 * Tells whether the program runs under Wine from a table of independent probes, each paired with a
 * readable label. The probes for the key and the namespace go through native calls declared here,
 * with the name wrapped by NtName; the others ask about loaded modules or the environment.
 * recognisesWine takes its signs as an argument, so the caller passes it wineSigns or a list of
 * its own.
 */
#include "platform/wine_signs-win32.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>

// Not declared by the SDK's user-mode headers; exported by ntdll.
extern "C" NTSTATUS NTAPI NtOpenKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes);
extern "C" NTSTATUS NTAPI NtQueryAttributesFile(POBJECT_ATTRIBUTES attributes, PFILE_BASIC_INFORMATION information);

namespace platform {
namespace {

// Finds only a module already loaded and takes no reference to it, so there is nothing to free; a
// module that is not loaded counts as lacking the export.
bool exports(const wchar_t* module, const char* name) {
  const HMODULE loaded = GetModuleHandleW(module);
  return loaded && GetProcAddress(loaded, name) != nullptr;
}

struct NtName {
  explicit NtName(const wchar_t* path) {
    RtlInitUnicodeString(&text, path);
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  }
  UNICODE_STRING text;
  OBJECT_ATTRIBUTES attributes;
};

// Through ntdll, which every program loads: no registry library is linked for this one look.
bool wineRegistryKey() {
  NtName name(L"\\Registry\\Machine\\Software\\Wine");
  HANDLE key = nullptr;
  // Negative statuses are failures, so a key that exists but refuses access counts as absent too;
  // only an opened key reaches NtClose.
  if (NtOpenKey(&key, KEY_QUERY_VALUE, &name.attributes) < 0) return false;
  NtClose(key);
  return true;
}

// Wine reaches the Linux file system through "\??\unix\", whatever drives the prefix maps.
bool unixNamespace() {
  NtName name(L"\\??\\unix\\");
  FILE_BASIC_INFORMATION information;
  return NtQueryAttributesFile(&name.attributes, &information) >= 0;
}

// Without a buffer the call returns the size needed, terminator included: a variable set to an
// empty text gives 1 and counts as set.
bool variableIsSet(const wchar_t* name) { return GetEnvironmentVariableW(name, nullptr, 0) != 0; }

const WineSign kWineSigns[] = {
    {"ntdll's version export", [] { return exports(L"ntdll.dll", "wine_get_version"); }},
    {"ntdll's server call export", [] { return exports(L"ntdll.dll", "wine_server_call"); }},
    {"ntdll's Unix call export", [] { return exports(L"ntdll.dll", "__wine_unix_call_dispatcher"); }},
    {"ntdll's Unix file name export", [] { return exports(L"ntdll.dll", "wine_nt_to_unix_file_name"); }},
    {"kernel32's Unix file name export", [] { return exports(L"kernel32.dll", "wine_get_unix_file_name"); }},
    {"the registry key HKLM\\Software\\Wine", wineRegistryKey},
    {"the \\??\\unix namespace", unixNamespace},
    {"WINECONFIGDIR in the environment", [] { return variableIsSet(L"WINECONFIGDIR"); }},
};

}  // namespace

std::span<const WineSign> wineSigns() { return kWineSigns; }

bool recognisesWine(std::span<const WineSign> signs) {
  return std::any_of(signs.begin(), signs.end(), [](const WineSign& sign) { return sign.present(); });
}

}  // namespace platform
