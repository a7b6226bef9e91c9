/*
 * Looks for the traces Wine leaves in a process: exports of loaded libraries, a registry key, a
 * path in its namespace and an environment variable. Each trace is a row of one table, a name
 * beside the function that probes for it. wineSigns hands out that table, and recognisesWine runs
 * the probes of whatever signs it is given. No result is kept, so a later call probes anew.
 */
#include "platform/wine/wine_signs-win32.h"

#include <algorithm>

#include "platform/nt/nt_calls-win32.h"

namespace platform {
namespace {

bool exports(const wchar_t* module, const char* name) {
  const HMODULE loaded = GetModuleHandleW(module);
  return loaded && GetProcAddress(loaded, name) != nullptr;
}

// attributes points at text, and text at the caller's characters: a copy would still point into
// the first object, and path must outlive both.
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

bool variableIsSet(const wchar_t* name) { return GetEnvironmentVariableW(name, nullptr, 0) != 0; }

const WineSign kWineSigns[] = {
    {"wine_get_version", [] { return exports(L"ntdll.dll", "wine_get_version"); }},
    {"wine_server_call", [] { return exports(L"ntdll.dll", "wine_server_call"); }},
    {"__wine_unix_call_dispatcher", [] { return exports(L"ntdll.dll", "__wine_unix_call_dispatcher"); }},
    {"wine_nt_to_unix_file_name", [] { return exports(L"ntdll.dll", "wine_nt_to_unix_file_name"); }},
    {"wine_get_unix_file_name", [] { return exports(L"kernel32.dll", "wine_get_unix_file_name"); }},
    {"HKLM\\Software\\Wine", wineRegistryKey},
    {"\\??\\unix", unixNamespace},
    {"WINECONFIGDIR", [] { return variableIsSet(L"WINECONFIGDIR"); }},
};

}  // namespace

std::span<const WineSign> wineSigns() { return kWineSigns; }

// Stops at the first sign present, so the probes after it do not run; an empty list gives false.
bool recognisesWine(std::span<const WineSign> signs) {
  return std::any_of(signs.begin(), signs.end(), [](const WineSign& sign) { return sign.present(); });
}

}  // namespace platform
