/*
 * Declares native calls with C linkage, so that their names match ntdll's exports. They report
 * failure in the returned NTSTATUS, not through GetLastError.
 */
#pragma once

#include <windows.h>
#include <winternl.h>

// Calls ntdll exports that the SDK's user-mode headers do not declare.
extern "C" {
// The handle keeps the listing's position: restartScan TRUE begins again, FALSE goes on. The
// status that ends a listing is negative too, so test for it before testing for failure.
NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE routine, PVOID context,
                                    PIO_STATUS_BLOCK io, PVOID buffer, ULONG length,
                                    FILE_INFORMATION_CLASS informationClass, BOOLEAN singleEntry, PUNICODE_STRING mask,
                                    BOOLEAN restartScan);
NTSTATUS NTAPI NtOpenKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes);
NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE routine, PVOID context, PIO_STATUS_BLOCK io,
                          PVOID buffer, ULONG length, PLARGE_INTEGER offset, PULONG key);
NTSTATUS NTAPI NtQueryAttributesFile(POBJECT_ATTRIBUTES attributes, PFILE_BASIC_INFORMATION information);
NTSTATUS NTAPI NtQuerySecurityObject(HANDLE object, SECURITY_INFORMATION asked, PSECURITY_DESCRIPTOR descriptor,
                                     ULONG length, PULONG needed);
}
