#pragma once

#include <windows.h>
#include <winternl.h>

namespace platform {

// The rights an entry is opened with so that it can be removed through its handle.
constexpr ACCESS_MASK kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

// Removes the open entry: it goes when the last handle to it closes. A read-only file goes
// too, and keeps its attribute: its other names stay read-only, and so does the file when it
// cannot go. Where the system can only remove it by taking the attribute away for a moment
// (Wine 8), a read-only file with other names stays, as a file in use, so that they keep
// their mode and attributes exactly. A folder that is not empty stays.
NTSTATUS removeOpenEntry(HANDLE entry);

}  // namespace platform
