#include "platform/host_working_directory-win32.h"

#include <cstring>
#include <optional>
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/nt_calls-win32.h"

namespace platform {
namespace {

constexpr auto kFileIdInformation = static_cast<FILE_INFORMATION_CLASS>(59);

// What FileIdInformation gives: the volume and the file's number on it.
struct FileId {
  ULONGLONG volume;
  BYTE number[16];
};

class OpenFolder {
 public:
  explicit OpenFolder(const wchar_t* ntPath) {
    UNICODE_STRING text;
    RtlInitUnicodeString(&text, ntPath);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, 0, nullptr, nullptr);
    IO_STATUS_BLOCK io;
    if (NtCreateFile(&handle_, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                     FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0) < 0) {
      handle_ = nullptr;
    }
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder() {
    if (handle_) NtClose(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// "\\??\\unix\\proc\\PID\\cwd": the kernel's own link to the working directory of a process.
struct WorkingDirectoryLink {
  wchar_t text[64] = L"\\??\\unix\\proc\\";

  bool name(std::wstring_view process) {
    if (process.size() > 20) return false;
    wchar_t* end = std::copy(process.begin(), process.end(), text + wcslen(text));
    std::copy_n(L"\\cwd", 5, end);
    return true;
  }
};

// The link for this program's own Linux process. Wine's server, not the program, opens every
// file, so "/proc/self" opened names the server; but Wine's listing asks the status of each
// entry from the program's own process, where "self" leads to the program's own entry: the one
// whose file number is the same.
std::optional<WorkingDirectoryLink> ownWorkingDirectoryLink() {
  const OpenFolder processes(L"\\??\\unix\\proc");
  if (!processes.get()) return std::nullopt;
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  std::optional<LONGLONG> self;
  WorkingDirectoryLink link;
  bool found = false;
  // Linux lists "self" before the processes; should it not, a second reading finds the entry.
  for (int reading = 0; reading < 2 && !found; ++reading) {
    for (BOOLEAN restart = TRUE;; restart = FALSE) {
      IO_STATUS_BLOCK io;
      const NTSTATUS status = NtQueryDirectoryFile(processes.get(), nullptr, nullptr, nullptr, &io, buffer.data(),
                                                   static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)),
                                                   FileIdBothDirectoryInformation, FALSE, nullptr, restart);
      if (status == kNoMoreFiles) break;
      if (status < 0) return std::nullopt;
      for (ULONG offset = 0;;) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(
            reinterpret_cast<const unsigned char*>(buffer.data()) + offset);
        const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
        if (name == L"self") {
          self = entry->FileId.QuadPart;
        } else if (self && entry->FileId.QuadPart == *self) {
          if (found || !link.name(name)) return std::nullopt;  // two entries alike: neither is certain
          found = true;
        }
        if (entry->NextEntryOffset == 0) break;
        offset += entry->NextEntryOffset;
      }
    }
    if (!self) return std::nullopt;
  }
  if (!found) return std::nullopt;
  return link;
}

std::optional<FileId> fileIdOf(HANDLE handle) {
  IO_STATUS_BLOCK io;
  FileId id{};
  if (NtQueryInformationFile(handle, &io, &id, sizeof id, kFileIdInformation) < 0) return std::nullopt;
  return id;
}

}  // namespace

// The kernel's own link to a process's working directory leads to that very folder, not to a
// path: opening it reaches the folder the program stands in, whatever its name.
bool isHostWorkingDirectory(HANDLE folder) {
  const std::optional<WorkingDirectoryLink> link = ownWorkingDirectoryLink();
  if (!link) return false;
  const OpenFolder standing(link->text);
  if (!standing.get()) return false;
  const std::optional<FileId> held = fileIdOf(folder);
  const std::optional<FileId> host = fileIdOf(standing.get());
  return held && host && held->volume == host->volume && std::memcmp(held->number, host->number, sizeof held->number) == 0;
}

}  // namespace platform
