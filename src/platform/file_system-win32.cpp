#include <windows.h>
#include <winternl.h>

#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/listed_name.h"
#include "platform/wide_path-win32.h"

namespace platform {
namespace {

SystemError lastError(const char* operation, const std::string& path) {
  return SystemError{operation, path, static_cast<long>(GetLastError())};
}

bool endsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

bool isBareDrive(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

std::string listingPattern(const std::string& dir) {
  return dir + (endsWithSeparator(dir) || isBareDrive(dir) ? "*" : "\\*");
}

// A link or junction is never entered. Wine shows a Unix link to a folder as a directory
// reparse point whose tag reads 0, a tag no real reparse point carries: it is a link too.
bool countsAsFolder(const WIN32_FIND_DATAW& data) {
  if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  const DWORD tag = data.dwReserved0;
  return tag != IO_REPARSE_TAG_SYMLINK && tag != IO_REPARSE_TAG_MOUNT_POINT && tag != 0;
}

bool isDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// "." and ".." are the folder itself and its parent; a name that holds a separator would lead
// elsewhere. Neither is an entry the sweep may act on.
bool isSweepableName(const wchar_t* name) {
  return !isDotOrDotDot(name) && namesOneEntry(reinterpret_cast<const char16_t*>(name));
}

MaybeError queryByHandle(const std::string& path, const std::wstring& wide) {
  HANDLE handle = CreateFileW(wide.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError("CreateFileW", path);
  BY_HANDLE_FILE_INFORMATION information;
  const bool ok = GetFileInformationByHandle(handle, &information);
  MaybeError error = ok ? MaybeError{} : lastError("GetFileInformationByHandle", path);
  CloseHandle(handle);
  return error;
}

MaybeError queryByListing(const std::string& path, const std::wstring& wide) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(wide.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return lastError("FindFirstFileW", path);
  FindClose(find);
  return {};
}

// Wine shows a Unix link to a file as a plain file, and deletes the link's target when asked to
// delete it (likewise an empty target folder for a link to a folder). Such an entry is told
// apart by its resolved name: it leads somewhere else than its own folder's resolved name.
bool runningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The name the system keeps for an open entry, with links resolved ("\\??\\Z:\\..."). Asked of the
// object itself because Wine's final-path call fails beyond the classic path limit.
std::optional<std::wstring> resolvedName(const std::wstring& path) {
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(path.c_str(), 0, sharing, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<unsigned char> buffer(sizeof(UNICODE_STRING) + 65536);
  ULONG size = 0;
  const NTSTATUS status = NtQueryObject(handle, static_cast<OBJECT_INFORMATION_CLASS>(1 /* name */), buffer.data(),
                                        static_cast<ULONG>(buffer.size()), &size);
  CloseHandle(handle);
  if (status != 0) return std::nullopt;
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
}

bool isHiddenLink(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return true;
  const std::string parent = path.substr(0, cut + (cut == 2 && path[1] == ':' ? 1 : 0));
  const std::optional<std::wstring> own = resolvedName(widePath(path));
  const std::optional<std::wstring> folder = resolvedName(widePath(parent));
  if (!own || !folder) return true;
  const std::wstring leaf = widePath(path.substr(cut + 1));
  const bool folderEndsInSeparator = !folder->empty() && folder->back() == L'\\';
  return *own != *folder + (folderEndsInSeparator ? L"" : L"\\") + leaf;
}

// The last step of a removal: a read-only file loses that attribute and is deleted once more.
MaybeError removeReadOnlyFile(const std::string& path, const std::wstring& wide) {
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError("GetFileAttributesW", path);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return SystemError{"RemoveDirectoryW", path, ERROR_DIR_NOT_EMPTY};
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) return SystemError{"DeleteFileW", path, ERROR_ACCESS_DENIED};
  if (!SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return lastError("SetFileAttributesW", path);
  if (!DeleteFileW(wide.c_str())) return lastError("DeleteFileW", path);
  return {};
}

}  // namespace

struct SystemFileSystem::State {
  bool underWine = runningUnderWine();
};

SystemFileSystem::SystemFileSystem() : state_(std::make_unique<State>()) {}
SystemFileSystem::~SystemFileSystem() = default;

Listing SystemFileSystem::list(const std::string& dir) {
  // An empty pattern would list the root of the current drive.
  if (dir.empty()) return Listing{{}, SystemError{"FindFirstFileW", dir, ERROR_PATH_NOT_FOUND}};
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(widePath(listingPattern(dir)).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return Listing{{}, lastError("FindFirstFileW", dir)};
  Listing listing;
  do {
    if (isSweepableName(data.cFileName)) listing.entries.push_back({narrowText(data.cFileName), countsAsFolder(data)});
  } while (FindNextFileW(find, &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) listing = Listing{{}, lastError("FindNextFileW", dir)};
  FindClose(find);
  return listing;
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  if (path.empty()) return SystemError{"GetFileAttributesExW", path, ERROR_PATH_NOT_FOUND};
  const std::wstring wide = widePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return {};
  } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
    return queryByListing(path, wide);
  }
  return queryByHandle(path, wide);
}

MaybeError SystemFileSystem::remove(const std::string& path) {
  if (state_->underWine && isHiddenLink(path)) return SystemError{"DeleteFileW", path, ERROR_REPARSE_TAG_MISMATCH};
  const std::wstring wide = widePath(path);
  if (DeleteFileW(wide.c_str())) return {};
  const DWORD fileError = GetLastError();
  if (RemoveDirectoryW(wide.c_str())) return {};
  const DWORD folderError = GetLastError();
  if (fileError == folderError) return SystemError{"RemoveDirectoryW", path, static_cast<long>(folderError)};
  return removeReadOnlyFile(path, wide);
}

namespace {

std::wstring currentDirectoryWide() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) return buffer.substr(0, length);
    buffer.resize(length);  // too small: length is the size needed, terminator included
  }
}

// Wine starts a program in the Windows directory when it cannot enter the folder it was asked
// to start in (a Linux path too long for it, say): that folder is not the user's choice.
bool isWineFallbackDirectory(const std::wstring& directory) {
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  return length > 0 && length < MAX_PATH && directory == std::wstring(windows, length);
}

}  // namespace

std::string SystemFileSystem::currentDirectory() {
  const std::wstring directory = currentDirectoryWide();
  if (state_->underWine && isWineFallbackDirectory(directory)) return {};
  return narrowText(directory.data(), directory.size());
}

void SystemFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (!endsWithSeparator(path)) path += '\\';
  path += name;
}

}  // namespace platform
