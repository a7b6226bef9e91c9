#include "platform/wine/host_process-win32.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "linux_texts/mount_info.h"
#include "linux_texts/process_status.h"
#include "platform/nt/final_path-win32.h"
#include "platform/nt/nt_calls-win32.h"
#include "platform/nt/nt_handle-win32.h"
#include "platform/nt/nt_status-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/wine/linux_host-win32.h"

namespace platform {
namespace {

constexpr auto kFileIdInformation = static_cast<FILE_INFORMATION_CLASS>(59);

// What FileIdInformation gives: the volume and the file's number on it.
struct FileId {
  ULONGLONG volume;
  BYTE number[16];
};

// One entry opened by its NT name, to read or ask about; no handle when it cannot be opened.
Handle openByNtName(const wchar_t* ntPath, ULONG options = FILE_DIRECTORY_FILE) {
  UNICODE_STRING text;
  RtlInitUnicodeString(&text, ntPath);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, 0, nullptr, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status = NtCreateFile(&handle, FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io,
                                       nullptr, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                       options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  return Handle(status < 0 ? nullptr : handle);
}

// "\\??\\unix\\proc\\PID\\": the kernel's own entries of a process.
struct ProcessFolder {
  explicit ProcessFolder(std::uint32_t id) : linuxPath("/proc/" + std::to_string(id)) {
    text.append(linuxPath.begin(), linuxPath.end());  // digits and slashes only
    std::replace(text.begin(), text.end(), L'/', L'\\');
    text += L'\\';
  }
  // The path of the process's entry called name.
  std::wstring entry(const wchar_t* name) const { return text + name; }

  std::wstring text = L"\\??\\unix";
  std::string linuxPath;
};

// Calls found with each entry of /proc whose name matches mask (a fresh handle each time: a
// folder's mask is kept from its first listing): its name and file number. False when /proc
// cannot be listed.
template <typename Found>
bool listProcessEntries(const wchar_t* mask, Found found) {
  const Handle processes = openByNtName(L"\\??\\unix\\proc");
  if (!processes.get()) return false;
  UNICODE_STRING pattern;
  RtlInitUnicodeString(&pattern, mask);
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK io;
    const NTSTATUS status = NtQueryDirectoryFile(processes.get(), nullptr, nullptr, nullptr, &io, buffer.data(),
                                                 static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)),
                                                 FileIdBothDirectoryInformation, FALSE, &pattern, restart);
    if (status == kNoMoreFiles || status == kNoSuchFile) return true;
    if (status < 0) return false;
    for (ULONG offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(
          reinterpret_cast<const unsigned char*>(buffer.data()) + offset);
      found(std::wstring_view(entry->FileName, entry->FileNameLength / sizeof(wchar_t)), entry->FileId.QuadPart);
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
}

// Masks of the process ids most likely the program's: it started a moment ago, so its id is
// near the last one the kernel gave: the hundred or more ids up to it first, then any.
std::vector<std::wstring> likelyProcessMasks() {
  std::vector<std::wstring> masks;
  if (const std::optional<std::uint32_t> last =
          linux_texts::lastProcessIdInLoadAverage(linuxHostFileText("/proc/loadavg").value_or(""))) {
    for (const std::uint32_t id : {*last, *last >= 100 ? *last - 100 : 0}) {
      const std::string digits = std::to_string(id);
      std::wstring mask(digits.begin(), digits.end());
      mask.replace(mask.size() > 2 ? mask.size() - 2 : 0, 2, mask.size() > 1 ? L"??" : L"?");
      if (std::find(masks.begin(), masks.end(), mask) == masks.end()) masks.push_back(std::move(mask));
    }
  }
  masks.emplace_back(L"*");
  return masks;
}

// A process id as /proc names it: digits only; none for any other name.
std::optional<std::uint32_t> processIdOf(std::wstring_view name) {
  if (name.empty() || name.size() > 10) return std::nullopt;
  std::uint64_t id = 0;
  for (const wchar_t c : name) {
    if (c < L'0' || c > L'9') return std::nullopt;
    id = id * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  if (id > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

// The folder of this program's own Linux process, as the facts found it; none when they did not.
std::optional<ProcessFolder> ownProcess(const ProcessFacts& facts) {
  if (!facts.hostProcessId) return std::nullopt;
  return ProcessFolder(*facts.hostProcessId);
}

// The kernel's own link to the process's working directory, opened; no handle when the
// process cannot be found.
Handle openedHostWorkingDirectory(const ProcessFacts& facts) {
  const std::optional<ProcessFolder> own = ownProcess(facts);
  return own ? openByNtName(own->entry(L"cwd").c_str()) : Handle();
}

std::optional<FileId> fileIdOf(HANDLE handle) {
  IO_STATUS_BLOCK io;
  FileId id{};
  if (NtQueryInformationFile(handle, &io, &id, sizeof id, kFileIdInformation) < 0) return std::nullopt;
  return id;
}

}  // namespace

// Wine asks the status of each entry listed from the program's own process, where "self" leads
// to the program's own entry: the one whose file number is the same. Only the ids likely the
// program's are listed first, as Wine asks the status of every entry a listing gives, hundreds
// on a desktop.
std::optional<std::uint32_t> ownHostProcessId() {
  std::optional<LONGLONG> self;
  if (!listProcessEntries(L"self", [&](std::wstring_view, LONGLONG number) { self = number; }) || !self) return std::nullopt;
  for (const std::wstring& mask : likelyProcessMasks()) {
    std::optional<std::wstring> own;
    bool twice = false;
    const bool listed = listProcessEntries(mask.c_str(), [&](std::wstring_view name, LONGLONG number) {
      if (number != *self || name == L"self") return;
      twice = twice || own.has_value();
      own.emplace(name);
    });
    if (!listed || twice) return std::nullopt;  // two entries alike: neither is certain
    if (own) return processIdOf(*own);
  }
  return std::nullopt;
}

// Wine gives as a file's volume the file system's id (statfs) and as its number the inode: the
// same file, whatever names lead to it. A file system with no id of its own (a tmpfs, /proc)
// gives 0, and its inodes are small numbers every other such one has too: there the path Wine
// names the file by is part of what it is known by.
std::optional<start_check::FolderIdentity> hostIdentityOf(HANDLE folder) {
  const std::optional<FileId> id = fileIdOf(folder);
  if (!id) return std::nullopt;
  std::string key = "host:";
  const auto addHex = [&](const BYTE* bytes, std::size_t count) {
    for (std::size_t at = 0; at < count; ++at) (key += "0123456789abcdef"[bytes[at] >> 4]) += "0123456789abcdef"[bytes[at] & 15];
  };
  addHex(reinterpret_cast<const BYTE*>(&id->volume), sizeof id->volume);
  key += ':';
  addHex(id->number, sizeof id->number);
  if (id->volume == 0) {
    const std::optional<std::wstring> named = finalPath(folder, VOLUME_NAME_DOS);  // one name however it was opened
    if (!named) return std::nullopt;
    (key += ':') += narrowText(named->data(), named->size());
  }
  return start_check::FolderIdentity{std::move(key)};
}

// The kernel's own link to a process's working directory leads to that very folder, not to a
// path: opening it reaches the folder the program stands in, whatever its name.
bool isHostWorkingDirectory(HANDLE folder, const ProcessFacts& facts) {
  const Handle standing = openedHostWorkingDirectory(facts);
  return standing.get() && isSameHostFolder(folder, standing.get());
}

namespace {

// Wine's name for an open entry, "\\??\\Z:\\..." at any length: the system's final path of it
// stops at 260 characters under Wine.
std::optional<std::wstring> ntNameOf(HANDLE handle) {
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  ULONG length = 0;
  if (NtQueryObject(handle, static_cast<OBJECT_INFORMATION_CLASS>(1 /* name */), buffer.data(),
                    static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)), &length) < 0) {
    return std::nullopt;
  }
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
}

}  // namespace

// Wine keeps the working directory as a Windows path with a backslash at its end, which must
// fit in 260 characters with its terminator: one of 259 or more it cannot enter.
std::optional<std::string> hostWorkingDirectoryWineCannotEnter(const ProcessFacts& facts) {
  constexpr std::size_t kLongestEnterable = 258;
  const Handle standing = openedHostWorkingDirectory(facts);
  if (!standing.get()) return std::nullopt;
  const std::optional<std::wstring> named = ntNameOf(standing.get());
  if (!named || !named->starts_with(L"\\??\\")) return std::nullopt;
  const std::wstring_view windowsPath = std::wstring_view(*named).substr(4);
  const bool onADrive = windowsPath.size() > 2 && windowsPath[1] == L':' && windowsPath[2] == L'\\';
  if (!onADrive || windowsPath.size() <= kLongestEnterable) return std::nullopt;
  return linuxPathOf("\\\\?\\" + narrowText(windowsPath.data(), windowsPath.size()));
}

// Wine's own name for a Linux path, as it names the folders it opens: "\\??\\" and a drive.
std::optional<std::wstring> hostNtName(const std::string& linuxPath) {
  using DosFileName = WCHAR*(CDECL*)(const char*);
  const auto convert = reinterpret_cast<DosFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!convert) return std::nullopt;
  WCHAR* dos = convert(linuxPath.c_str());
  if (!dos) return std::nullopt;
  std::wstring name = dos;
  HeapFree(GetProcessHeap(), 0, dos);
  if (name.starts_with(L"\\\\?\\")) name[1] = L'?';  // "\\?\\Z:\\..." as "\\??\\Z:\\..."
  if (!name.starts_with(L"\\??\\")) name.insert(0, L"\\??\\");
  return name;
}

// "/proc/self" may name Wine's server rather than this program's process, but the server always
// runs as the same user (Wine serves no other), so no search for the program's own entry is needed.
std::optional<std::uint32_t> hostUserId() {
  return linux_texts::realUserIdInProcessStatus(linuxHostFileText("/proc/self/status").value_or(""));
}

std::optional<std::string> hostEnvironment(const ProcessFacts& facts) {
  const std::optional<ProcessFolder> own = ownProcess(facts);
  if (!own) return std::nullopt;
  return linuxHostFileText(own->linuxPath + "/environ");
}

namespace {

// The inode of a mount namespace file ("/proc/PID/ns/mnt"), as Wine's server opens it; none
// when it cannot be opened or told.
std::optional<std::uint64_t> namespaceInode(const std::wstring& ntPath) {
  const Handle opened = openByNtName(ntPath.c_str(), FILE_NON_DIRECTORY_FILE);
  return opened.get() ? hostInodeOf(opened.get()) : std::nullopt;
}

// Wine's server, not the program, opens every file, by its path text in its own mount
// namespace: the mounts that count are the server's. Its "/proc/self" is its own process; when
// its mount namespace is the program's, the program's own table is the one read (the one its
// own process keeps, whatever the server is).
std::optional<std::string> serverMountTablePathOf(const ProcessFolder& own) {
  const std::optional<std::uint64_t> programs = namespaceInode(own.entry(L"ns\\mnt"));
  const std::optional<std::uint64_t> servers = namespaceInode(L"\\??\\unix\\proc\\self\\ns\\mnt");
  if (!programs || !servers) return std::nullopt;
  return *programs == *servers ? own.linuxPath + "/mountinfo" : std::string("/proc/self/mountinfo");
}

}  // namespace

// The namespaces of a running program and its server do not change: the facts keep the path.
std::optional<std::string> hostMountTablePath(std::optional<std::uint32_t> hostProcessId) {
  if (!hostProcessId) return std::nullopt;
  return serverMountTablePathOf(ProcessFolder(*hostProcessId));
}

std::optional<std::vector<linux_texts::Mount>> hostMounts(const ProcessFacts& facts) {
  const std::optional<std::string>& path = facts.hostMountTable;
  const std::optional<std::string> table = path ? linuxHostFileText(*path) : std::nullopt;
  if (!table) return std::nullopt;
  return linux_texts::mountsInMountInfo(*table);
}

// Wine names an open entry by the host's path of what it opened, links resolved: two folders
// of one path and one inode are one folder (two file systems cannot both be at that path
// without a mount changing in between), and the question costs Wine no word with its mount
// manager, unlike the folder's device.
bool isSameHostFolder(HANDLE a, HANDLE b) {
  const std::optional<std::uint64_t> inode = hostInodeOf(a);
  if (!inode || inode != hostInodeOf(b)) return false;
  const std::optional<std::wstring> name = ntNameOf(a);
  return name && name == ntNameOf(b);
}

std::optional<std::uint64_t> hostInodeOf(HANDLE folder) {
  IO_STATUS_BLOCK io;
  FILE_INTERNAL_INFORMATION internal;
  if (NtQueryInformationFile(folder, &io, &internal, sizeof internal, FileInternalInformation) < 0) return std::nullopt;
  return static_cast<std::uint64_t>(internal.IndexNumber.QuadPart);
}

std::vector<std::wstring> mountPointsInTable(const std::string& table) {
  std::vector<std::wstring> points;
  for (const linux_texts::Mount& mount : linux_texts::mountsInMountInfo(table)) {
    if (std::optional<std::wstring> name = hostNtName(mount.mountPoint)) points.push_back(std::move(*name));
  }
  return points;
}

}  // namespace platform
