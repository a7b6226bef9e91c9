#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_process-win32.h"
#include "platform/listed_name.h"
#include "platform/nt_calls-win32.h"
#include "platform/process.h"
#include "platform/reparse_tag.h"
#include "platform/wide_path-win32.h"
#include "platform/working_directory.h"

namespace platform {
namespace {

constexpr NTSTATUS kNotADirectory = static_cast<NTSTATUS>(0xC0000103);
constexpr NTSTATUS kCannotDelete = static_cast<NTSTATUS>(0xC0000121);
constexpr NTSTATUS kObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kDirectoryNotEmpty = static_cast<NTSTATUS>(0xC0000101);
constexpr NTSTATUS kNoSuchFile = static_cast<NTSTATUS>(0xC000000F);
constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BB);
constexpr NTSTATUS kReparseTagMismatch = static_cast<NTSTATUS>(0xC0000277);
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kSynchronous = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;
constexpr ACCESS_MASK kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

SystemError ntError(const char* operation, const std::string& path, NTSTATUS status) {
  return SystemError{operation, path, static_cast<long>(RtlNtStatusToDosError(status))};
}

// Owns one open handle and closes it when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Handle() {
    if (handle_) NtClose(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// The entry called name inside an open folder, as the system's calls take it: the name goes to
// the system exactly as it was listed, so trailing dots and spaces stay and device names are
// plain names.
struct EntryName {
  EntryName(HANDLE folder, std::wstring_view name, ULONG nameAttributes) {
    const auto bytes = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text = UNICODE_STRING{bytes, bytes, const_cast<wchar_t*>(name.data())};
    InitializeObjectAttributes(&attributes, &text, nameAttributes, folder, nullptr);
  }
  EntryName(const EntryName&) = delete;
  EntryName& operator=(const EntryName&) = delete;

  UNICODE_STRING text;
  OBJECT_ATTRIBUTES attributes;
};

NTSTATUS openEntry(EntryName& entry, ACCESS_MASK access, ULONG options, Handle& opened) {
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status = NtCreateFile(&handle, access | SYNCHRONIZE, &entry.attributes, &io, nullptr, 0, kShareAll,
                                       FILE_OPEN, options | kSynchronous, nullptr, 0);
  if (status >= 0) opened = Handle(handle);
  return status;
}

// The name the system keeps for an open entry, with links resolved ("\\??\\Z:\\..."). Under Wine
// it is the Unix path the server resolved when the entry was opened.
std::optional<std::wstring> resolvedName(HANDLE handle, std::vector<ULONGLONG>& buffer) {
  ULONG size = 0;
  const NTSTATUS status = NtQueryObject(handle, static_cast<OBJECT_INFORMATION_CLASS>(1 /* name */), buffer.data(),
                                        static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)), &size);
  if (status != 0) return std::nullopt;
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
}

std::wstring childOf(const std::wstring& folder, std::wstring_view name) {
  std::wstring child = folder;
  if (child.empty() || child.back() != L'\\') child += L'\\';
  child += name;
  return child;
}

// A link or junction is never entered, nor anything else whose reparse tag names another place.
bool countsAsFolder(ULONG attributes, ULONG reparseTag) {
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !reparseTagLeadsElsewhere(reparseTag);
}

bool isDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

// One folder the sweep is in, held open: its path as the walk names it, and under Wine the
// name the system resolved for it when it was opened.
struct HeldFolder {
  std::string path;
  Handle handle;
  std::wstring resolved;
  // Under Wine, for a folder whose name ends in dots or spaces: its resolved name with that name
  // as listed. Wine drops them from the last element of a resolved name only, so its entries
  // resolve below this name, not below the one it gives the folder itself.
  std::wstring resolvedAsListed;
  // Listed names Windows cannot take, mapped to the short alternate names that reach them.
  std::unordered_map<std::string, std::wstring> alternateNames;
  // Under Wine, listed names ending in dots or spaces, mapped to the last element of the
  // resolved name Wine gives them: those dots and spaces dropped. Such a name and its trimmed
  // sibling resolve alike, so the guard tells them apart only from everything else.
  std::unordered_map<std::string, std::wstring> resolvedLeaves;
};

// Where in a folder the walk's call points: the folder and the entry's name as listed.
struct Target {
  HeldFolder& folder;
  std::string_view name;
};

std::optional<std::string_view> nameBelow(const std::string& folder, const std::string& path) {
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return std::nullopt;
  std::string_view rest(path);
  rest.remove_prefix(folder.size());
  const bool folderEndsInSeparator = !folder.empty() && folder.back() == '\\';
  if (!folderEndsInSeparator) {
    if (rest.front() != '\\') return std::nullopt;
    rest.remove_prefix(1);
  }
  if (rest.empty() || rest.find_first_of("\\/") != std::string_view::npos) return std::nullopt;
  return rest;
}

// Removes the open entry: it goes when the handle closes. A read-only file loses that
// attribute first; a folder never gets that step.
NTSTATUS deleteOpenEntry(HANDLE entry) {
  IO_STATUS_BLOCK io;
  FILE_DISPOSITION_INFORMATION disposition{TRUE};
  NTSTATUS status = NtSetInformationFile(entry, &io, &disposition, sizeof disposition, FileDispositionInformation);
  if (status != kCannotDelete) return status;
  FILE_BASIC_INFORMATION basic{};
  if (NTSTATUS failed = NtQueryInformationFile(entry, &io, &basic, sizeof basic, FileBasicInformation)) return failed;
  if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kDirectoryNotEmpty;
  if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) return status;
  FILE_BASIC_INFORMATION writable{};  // times and attributes left at zero stay as they are
  const ULONG attributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
  writable.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (NTSTATUS failed = NtSetInformationFile(entry, &io, &writable, sizeof writable, FileBasicInformation)) return failed;
  return NtSetInformationFile(entry, &io, &disposition, sizeof disposition, FileDispositionInformation);
}

// Wine starts a program in the Windows directory when it cannot enter the folder it was asked
// to start in (a Linux path too long for it, say): that folder is not the user's choice.
bool isWineFallbackDirectory(const std::string& directory) {
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  return length > 0 && length < MAX_PATH && directory == narrowText(windows, length);
}

// The working directory as the system reported it; under Wine its fallback folder counts as
// unknown, the empty text.
std::string reportedWorkingDirectory(bool underWine, std::string directory) {
  if (underWine && isWineFallbackDirectory(directory)) return {};
  return directory;
}

}  // namespace

// The layer holds one handle per folder on the walk's current path, the start at the bottom.
// A call is served only for an entry of a held folder, reached from that folder's handle; the
// folders above it that the walk has left are closed first.
struct SystemFileSystem::State {
  bool underWine = runningUnderWine();
  // Under Wine, the folders another file system is mounted on, by the names Wine gives them:
  // Wine enters a bind mount as a plain folder.
  std::vector<std::wstring> mountPoints = underWine ? hostMountPoints() : std::vector<std::wstring>();
  std::string startText;  // the working directory as reported, for the working-directory check
  Handle startHandle;
  bool started = false;
  std::vector<HeldFolder> held;
  // The folder the walk last entered, or tried to, and left: it removes that path next, and only
  // a folder may go by it, never what took its place meanwhile.
  std::string leftFolder;
  // Under Wine, the entry the last status query opened, kept for the removal that follows it.
  std::string queriedPath;
  Handle queried;
  std::vector<ULONGLONG> listingBuffer = std::vector<ULONGLONG>(64 * 1024 / sizeof(ULONGLONG));
  std::vector<ULONGLONG> nameBuffer = std::vector<ULONGLONG>((sizeof(UNICODE_STRING) + 65536) / sizeof(ULONGLONG));

  std::optional<Target> locate(const std::string& path) {
    for (std::size_t i = held.size(); i > 0; --i) {
      if (std::optional<std::string_view> name = nameBelow(held[i - 1].path, path)) {
        if (held.size() > i) leftFolder = held[i].path;
        held.resize(i);  // closes the folders the walk has left
        return Target{held.back(), *name};
      }
    }
    return std::nullopt;
  }

  // The name the system is given for a listed name, or nothing when it cannot be named.
  std::optional<std::wstring> systemName(const Target& target) const {
    std::wstring wide = wideText(target.name);
    if (!holdsForbiddenCharacter(utf16Units(wide))) {
      return wide;
    }
    const auto alternate = target.folder.alternateNames.find(std::string(target.name));
    if (alternate != target.folder.alternateNames.end()) return alternate->second;
    // Wine opens a listed name holding a colon as it is (its short name may keep the colon
    // and then reaches nothing); the guard still checks that the entry is the one listed.
    // Names holding other such characters are refused by the system, harmlessly.
    if (underWine) return wide;
    return std::nullopt;
  }

  // Calls use with the entry's name as the system takes it; fails when it cannot be named.
  template <typename Use>
  NTSTATUS withName(const Target& target, Use use) const {
    const std::optional<std::wstring> name = systemName(target);
    if (!name) return kObjectNameNotFound;
    const bool alternate = *name != wideText(target.name);
    // Wine matches a short name only when asked to ignore case; a listed name is taken exactly.
    EntryName entry(target.folder.handle.get(), *name, alternate ? OBJ_CASE_INSENSITIVE : 0);
    return use(entry);
  }

  NTSTATUS open(const Target& target, ACCESS_MASK access, ULONG options, Handle& opened) const {
    return withName(target, [&](EntryName& entry) { return openEntry(entry, access, options, opened); });
  }

  // Under Wine a Unix link to a file shows as a plain file and deleting it deletes the target;
  // an entry is the one its folder listed only when its resolved name is the folder's resolved
  // name (taken when the folder was opened) with the entry's name added.
  bool isWhereItWasListed(const Target& target, const std::optional<std::wstring>& own) const {
    const auto trimmed = target.folder.resolvedLeaves.find(std::string(target.name));
    const std::wstring leaf = trimmed == target.folder.resolvedLeaves.end() ? wideText(target.name) : trimmed->second;
    if (!own) return false;
    if (*own == childOf(target.folder.resolved, leaf)) return true;
    return !target.folder.resolvedAsListed.empty() && *own == childOf(target.folder.resolvedAsListed, leaf);
  }

  // The open options that let only a folder be opened at path, for the folder just left.
  ULONG onlyAFolderAt(const std::string& path) const { return path == leftFolder ? FILE_DIRECTORY_FILE : 0; }

  Handle takeQueried(const std::string& path) {
    Handle entry = std::move(queried);
    const bool same = queriedPath == path;
    queriedPath.clear();
    return same ? std::move(entry) : Handle();
  }

  bool isWhereItWasListed(const Target& target, HANDLE entry) {
    return !underWine || isWhereItWasListed(target, resolvedName(entry, nameBuffer));
  }

  // Keeps the opened folder on top of the held ones and lists it; under Wine with the resolved
  // name it had when opened.
  Listing hold(const std::string& dir, Handle handle, std::wstring resolved, std::wstring resolvedAsListed = {}) {
    HeldFolder& folder = held.emplace_back();
    folder.path = dir;
    folder.handle = std::move(handle);
    folder.resolved = std::move(resolved);
    folder.resolvedAsListed = std::move(resolvedAsListed);
    return read(folder, dir);
  }

  Listing read(HeldFolder& folder, const std::string& dir);
};

namespace {

std::string_view withoutTrailingDotsAndSpaces(std::string_view name) {
  const std::size_t end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

void noteResolvedLeaves(HeldFolder& folder, const Listing& listing) {
  for (const DirectoryEntry& entry : listing.entries) {
    const std::string_view trimmed = withoutTrailingDotsAndSpaces(entry.name);
    if (trimmed.size() != entry.name.size() && !trimmed.empty()) folder.resolvedLeaves.emplace(entry.name, wideText(trimmed));
  }
}


// Adds the entries of one buffer the system filled with records of type Info.
template <typename Info>
void addEntries(const void* buffer, HeldFolder& folder, Listing& listing) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  for (ULONG offset = 0;;) {
    const auto* entry = reinterpret_cast<const Info*>(bytes + offset);
    const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
    const std::u16string_view units = utf16Units(name);
    if (!isDotOrDotDot(name) && namesOneEntry(units)) {
      // The reparse tag is given in place of the extended attributes' size.
      listing.entries.push_back({narrowText(name.data(), name.size()), countsAsFolder(entry->FileAttributes, entry->EaSize)});
      const std::wstring_view shortName(entry->ShortName, entry->ShortNameLength / sizeof(wchar_t));
      if (holdsForbiddenCharacter(units) && !shortName.empty() && !holdsForbiddenCharacter(utf16Units(shortName))) {
        folder.alternateNames.emplace(listing.entries.back().name, shortName);
      }
    }
    if (entry->NextEntryOffset == 0) return;
    offset += entry->NextEntryOffset;
  }
}

bool isUnsupportedClass(NTSTATUS status) {
  return status == kInvalidInfoClass || status == kInvalidParameter || status == kNotSupported;
}

}  // namespace

Listing SystemFileSystem::State::read(HeldFolder& folder, const std::string& dir) {
  Listing listing;
  folder.alternateNames.clear();
  folder.resolvedLeaves.clear();
  const auto size = static_cast<ULONG>(listingBuffer.size() * sizeof(ULONGLONG));
  // Some file systems offer no file ids; the same records without them will do.
  FILE_INFORMATION_CLASS recordClass = FileIdBothDirectoryInformation;
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK io;
    NTSTATUS status = NtQueryDirectoryFile(folder.handle.get(), nullptr, nullptr, nullptr, &io, listingBuffer.data(),
                                           size, recordClass, FALSE, nullptr, restart);
    if (restart && isUnsupportedClass(status)) {
      recordClass = FileBothDirectoryInformation;
      status = NtQueryDirectoryFile(folder.handle.get(), nullptr, nullptr, nullptr, &io, listingBuffer.data(), size,
                                    recordClass, FALSE, nullptr, restart);
    }
    if (status == kNoMoreFiles || (restart && status == kNoSuchFile)) break;  // the latter: an empty drive root
    if (status < 0) return Listing{{}, ntError("NtQueryDirectoryFile", dir, status)};
    if (recordClass == FileIdBothDirectoryInformation) {
      addEntries<FILE_ID_BOTH_DIR_INFORMATION>(listingBuffer.data(), folder, listing);
    } else {
      addEntries<FILE_BOTH_DIR_INFORMATION>(listingBuffer.data(), folder, listing);
    }
  }
  if (underWine) noteResolvedLeaves(folder, listing);
  return listing;
}

SystemFileSystem::SystemFileSystem(StartFolder start) : state_(std::make_unique<State>()) {
  if (!start.isWhereTheProcessStands()) return;
  if (const std::optional<StartFolder::Handle> handle = start.take()) {
    state_->startHandle = Handle(reinterpret_cast<HANDLE>(*handle));
    state_->startText = reportedWorkingDirectory(state_->underWine, start.path());
  }
}

SystemFileSystem::~SystemFileSystem() = default;

Listing SystemFileSystem::list(const std::string& dir) {
  State& state = *state_;
  state.takeQueried({});
  if (!state.started) {
    // The first listing is the start: the working directory itself, never its text reopened.
    state.started = true;
    if (dir.empty() || dir != state.startText || !state.startHandle.get()) {
      return Listing{{}, SystemError{"NtQueryDirectoryFile", dir, ERROR_PATH_NOT_FOUND}};
    }
    std::wstring resolved = state.underWine ? resolvedName(state.startHandle.get(), state.nameBuffer).value_or(L"") : L"";
    return state.hold(dir, std::move(state.startHandle), std::move(resolved));
  }
  const std::optional<Target> target = state.locate(dir);
  if (!target) return Listing{{}, SystemError{"NtCreateFile", dir, ERROR_PATH_NOT_FOUND}};
  Handle folder;
  const NTSTATUS status = state.open(*target, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                     FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, folder);
  if (status == kNotADirectory) return Listing{{}, {}, true};
  state.leftFolder = dir;  // when it cannot be held, it is swept as an empty folder: removed next
  if (status < 0) return Listing{{}, ntError("NtCreateFile", dir, status)};
  IO_STATUS_BLOCK io;
  FILE_ATTRIBUTE_TAG_INFORMATION tag{};
  const NTSTATUS queried = NtQueryInformationFile(folder.get(), &io, &tag, sizeof tag, FileAttributeTagInformation);
  if (queried < 0) return Listing{{}, ntError("NtQueryInformationFile", dir, queried)};
  if (!countsAsFolder(tag.FileAttributes, tag.ReparseTag)) return Listing{{}, {}, true};
  std::optional<std::wstring> resolved;
  std::wstring resolvedAsListed;
  if (state.underWine) {
    resolved = resolvedName(folder.get(), state.nameBuffer);  // taken once: every entry's guard compares with it
    if (!state.isWhereItWasListed(*target, resolved)) return Listing{{}, {}, true};
    if (std::find(state.mountPoints.begin(), state.mountPoints.end(), *resolved) != state.mountPoints.end()) {
      return Listing{{}, {}, true};
    }
    const HeldFolder& parent = target->folder;
    resolvedAsListed = childOf(parent.resolvedAsListed.empty() ? parent.resolved : parent.resolvedAsListed,
                               wideText(target->name));
    if (resolved && resolvedAsListed == *resolved) resolvedAsListed.clear();
  }
  return state.hold(dir, std::move(folder), resolved.value_or(L""), std::move(resolvedAsListed));
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  State& state = *state_;
  state.takeQueried({});
  const std::optional<Target> target = state.locate(path);
  if (!target) return SystemError{"NtCreateFile", path, ERROR_PATH_NOT_FOUND};
  Handle entry;  // opened with links followed: a link counts only when its target is there
  if (state.underWine && state.open(*target, kRemovalAccess, state.onlyAFolderAt(path), entry) >= 0) {
    // Wine follows a Unix link whether asked to or not, so this open, made with the rights a
    // removal needs, serves the removal that follows; its guard is checked there.
    state.queried = std::move(entry);
    state.queriedPath = path;
    return {};
  }
  const NTSTATUS status = state.open(*target, FILE_READ_ATTRIBUTES, 0, entry);
  if (status < 0) return ntError("NtCreateFile", path, status);
  return {};
}

MaybeError SystemFileSystem::remove(const std::string& path) {
  State& state = *state_;
  Handle entry = state.takeQueried(path);
  const std::optional<Target> target = state.locate(path);
  if (!target) return SystemError{"NtCreateFile", path, ERROR_PATH_NOT_FOUND};
  if (!entry.get()) {
    // The link itself, never its target.
    const NTSTATUS opened = state.open(*target, kRemovalAccess, FILE_OPEN_REPARSE_POINT | state.onlyAFolderAt(path), entry);
    if (opened < 0) return ntError("NtCreateFile", path, opened);
  }
  if (!state.isWhereItWasListed(*target, entry.get())) return ntError("NtCreateFile", path, kReparseTagMismatch);
  if (const NTSTATUS status = deleteOpenEntry(entry.get()); status < 0) return ntError("NtSetInformationFile", path, status);
  return {};
}

std::string SystemFileSystem::currentDirectory() { return reportedWorkingDirectory(state_->underWine, workingDirectory()); }

void SystemFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
}

}  // namespace platform
