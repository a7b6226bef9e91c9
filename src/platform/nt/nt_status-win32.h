#pragma once

#include <windows.h>
#include <winternl.h>

#include <string>
#include <utility>

#include "platform/error.h"

// The native calls' status codes the platform layer tells apart, which the SDK's user-mode
// headers do not define.
namespace platform {

// A folder's listing has no more entries to give.
constexpr NTSTATUS kNoMoreFiles = static_cast<NTSTATUS>(0x80000006);
constexpr NTSTATUS kNotImplemented = static_cast<NTSTATUS>(0xC0000002);
constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS kInvalidHandle = static_cast<NTSTATUS>(0xC0000008);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS kNoSuchFile = static_cast<NTSTATUS>(0xC000000F);
constexpr NTSTATUS kEndOfFile = static_cast<NTSTATUS>(0xC0000011);
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022);
constexpr NTSTATUS kObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BB);
constexpr NTSTATUS kDirectoryNotEmpty = static_cast<NTSTATUS>(0xC0000101);
constexpr NTSTATUS kNotADirectory = static_cast<NTSTATUS>(0xC0000103);
constexpr NTSTATUS kCannotDelete = static_cast<NTSTATUS>(0xC0000121);
constexpr NTSTATUS kReparseTagMismatch = static_cast<NTSTATUS>(0xC0000277);

// A failed native call as the error value the platform layer returns, with the Win32 code.
inline SystemError ntError(const char* operation, std::string path, NTSTATUS status) {
  return SystemError{operation, std::move(path), static_cast<long>(RtlNtStatusToDosError(status))};
}

}  // namespace platform
