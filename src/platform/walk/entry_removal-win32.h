#pragma once

#include <windows.h>
#include <winternl.h>

namespace platform {

// The rights an entry is opened with so that it can be removed through its handle (under Wine
// its security tells the owner's rights of the Unix mode).
constexpr ACCESS_MASK kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | READ_CONTROL;

// Removes the open entry: it goes when the last handle to it closes. A read-only file goes
// too, and keeps its attribute: its other names stay read-only, and so does the file when it
// cannot go. Where the system can only remove it by taking the attribute away for a moment
// (Wine 8), a read-only file with other names, or one whose owner may not read it, stays, as a
// file in use, so that its mode and attributes stay exactly. A folder that is not empty stays.
NTSTATUS removeOpenEntry(HANDLE entry);

}  // namespace platform
