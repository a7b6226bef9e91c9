#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_process-win32.h"
#include "names/listed_name.h"
#include "platform/nt_handle-win32.h"
#include "platform/nt_calls-win32.h"
#include "platform/process.h"
#include "names/reparse_tag.h"
#include "names/resolved_name.h"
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
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022);
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kSynchronous = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;
constexpr ACCESS_MASK kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

SystemError ntError(const char* operation, const std::string& path, NTSTATUS status) {
  return SystemError{operation, path, static_cast<long>(RtlNtStatusToDosError(status))};
}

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

// The name the system keeps for an open entry, with links resolved ("\\??\\Z:\\..."), in the
// buffer until its next use. Under Wine it is the Unix path the server resolved when the entry
// was opened.
std::optional<std::u16string_view> resolvedName(HANDLE handle, std::vector<ULONGLONG>& buffer) {
  ULONG size = 0;
  const NTSTATUS status = NtQueryObject(handle, static_cast<OBJECT_INFORMATION_CLASS>(1 /* name */), buffer.data(),
                                        static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)), &size);
  if (status != 0) return std::nullopt;
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  return utf16Units(std::wstring_view(name->Buffer, name->Length / sizeof(wchar_t)));
}

// The file id (inode under Wine) of an open entry, or 0 when the system does not tell.
LONGLONG fileIdOf(HANDLE handle) {
  IO_STATUS_BLOCK io;
  FILE_INTERNAL_INFORMATION internal{};
  if (NtQueryInformationFile(handle, &io, &internal, sizeof internal, FileInternalInformation) < 0) return 0;
  return internal.IndexNumber.QuadPart;
}

// A link or junction is never entered, nor anything else whose reparse tag names another place.
bool countsAsFolder(ULONG attributes, ULONG reparseTag) {
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !names::reparseTagLeadsElsewhere(reparseTag);
}

bool isDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

// Under Wine, a listed name that the resolved name of an entry cannot tell from a sibling's: the
// two read alike as the last element of a resolved name ("cache", "cache." and "cache "; "  "
// and "..."). A link to one of them, named like another, resolves as that name would, so among
// them only the file id listed for each tells which entry was opened.
struct Lookalike {
  std::string name;
  LONGLONG id = 0;  // 0: the listing gave none
};

// One folder the sweep is in, held open. Its path, and under Wine the resolved name its entries
// resolve below, are the leading parts of buffers the held folders share, so going one level
// deeper copies only the new name.
struct HeldFolder {
  std::size_t pathEnd = 0;
  Handle handle;
  std::size_t resolvedEnd = 0;
  // Under Wine, held with the right to remove it: once its entries are handled it goes through
  // this very handle, which the guard checked when it was opened.
  bool removable = false;
  // Listed names Windows cannot take, mapped to the short alternate names that reach them.
  std::unordered_map<std::string, std::wstring> alternateNames;
  // Under Wine, the listed names that resolve like another listed name.
  std::vector<Lookalike> lookalikes;
};

// Where in a folder the walk's call points: the held folder's level and the entry's name as listed.
struct Target {
  HeldFolder& folder;
  std::size_t level;
  std::string_view name;
};

// An entry named by the level of its held folder and its listed name, kept between two calls.
struct EntryAt {
  std::size_t level = 0;
  std::string name;

  bool is(const Target& target) const { return !name.empty() && level == target.level && name == target.name; }
};

std::optional<std::string_view> nameBelow(std::string_view folder, std::string_view path) {
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return std::nullopt;
  std::string_view rest = path.substr(folder.size());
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
  std::u16string_view lastPassed;  // the resolved name the guard last read, in nameBuffer
  std::string startText;  // the working directory as reported, for the working-directory check
  Handle startHandle;
  bool started = false;
  std::vector<HeldFolder> held;
  std::string heldPath;             // the paths of the held folders, each the start of this one
  std::wstring resolvedPrefixes;  // under Wine, likewise the names their entries resolve below
  // The folder the walk last entered, or tried to, and left: it removes that path next, and only
  // a folder may go by it, never what took its place meanwhile. Under Wine, held still when it
  // was held with the right to remove it.
  EntryAt left;
  Handle leftHandle;
  // Under Wine, the entry the last status query opened, kept for the removal that follows it,
  // and whether the guard has already checked it (the folder just left, held since it was opened).
  EntryAt queriedAt;
  Handle queried;
  bool queriedChecked = false;
  std::vector<ULONGLONG> listingBuffer = std::vector<ULONGLONG>(64 * 1024 / sizeof(ULONGLONG));
  std::vector<LONGLONG> listedIds;  // the file ids of the listing being read, in its order
  std::vector<ULONGLONG> nameBuffer = std::vector<ULONGLONG>((sizeof(UNICODE_STRING) + 65536) / sizeof(ULONGLONG));

  std::string_view pathOf(const HeldFolder& folder) const { return std::string_view(heldPath).substr(0, folder.pathEnd); }
  std::u16string_view resolvedOf(const HeldFolder& folder) const {
    return utf16Units(resolvedPrefixes).substr(0, folder.resolvedEnd);
  }

  std::optional<Target> locate(const std::string& path) {
    for (std::size_t i = held.size(); i > 0; --i) {
      if (std::optional<std::string_view> name = nameBelow(pathOf(held[i - 1]), path)) {
        if (held.size() > i) leave(i);
        return Target{held[i - 1], i - 1, *name};
      }
    }
    return std::nullopt;
  }

  // Closes the held folders from level on; the lowest of them is the folder just left.
  void leave(std::size_t level) {
    HeldFolder& folder = held[level];
    left = EntryAt{level - 1, std::string(*nameBelow(pathOf(held[level - 1]), pathOf(folder)))};
    leftHandle = folder.removable ? std::move(folder.handle) : Handle();
    held.resize(level);
  }

  // The name the system is given for a listed name, or nothing when it cannot be named.
  std::optional<std::wstring> systemName(const Target& target) const {
    std::wstring wide = wideText(target.name);
    if (!names::holdsForbiddenCharacter(utf16Units(wide))) {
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
  // an entry is the one its folder listed only when its resolved name is the name its folder's
  // entries resolve below with the entry's name added, as Wine writes a last element, and, among
  // names that resolve alike, its file id is the one listed for its name.
  // Under Wine, whether the entry the guard last passed is a folder another file system is
  // mounted on, by the name Wine resolved for it: Wine enters a bind mount as a plain folder.
  bool lastPassedIsHostMountPoint() const {
    return underWine && std::any_of(mountPoints.begin(), mountPoints.end(),
                                    [&](const std::wstring& point) { return utf16Units(point) == lastPassed; });
  }

  bool isWhereItWasListed(const Target& target, HANDLE entry) {
    if (!underWine) return true;
    const std::optional<std::u16string_view> own = resolvedName(entry, nameBuffer);
    lastPassed = own.value_or(u"");
    const std::wstring leaf = wideText(target.name);
    if (!own || !names::isResolvedChild(*own, resolvedOf(target.folder), names::asLastElement(utf16Units(leaf)))) return false;
    return isTheOneListedAmongLookalikes(target, entry);
  }

  // True unless the entry's name resolves like a sibling's and the opened entry's file id is not
  // the one listed for its name, or the listing gave the names that resolve alike no ids of their
  // own (a link to a sibling lists with its target's id).
  static bool isTheOneListedAmongLookalikes(const Target& target, HANDLE entry) {
    const std::vector<Lookalike>& lookalikes = target.folder.lookalikes;
    const std::string_view leaf = names::asLastElement(target.name);
    bool alike = false, listed = false;
    LONGLONG id = 0;
    for (std::size_t i = 0; i < lookalikes.size(); ++i) {
      if (names::asLastElement(lookalikes[i].name) != leaf) continue;
      if (lookalikes[i].id == 0) return false;
      for (std::size_t j = 0; j < i; ++j) {
        if (lookalikes[j].id == lookalikes[i].id && names::asLastElement(lookalikes[j].name) == leaf) return false;
      }
      if (!alike) id = fileIdOf(entry);
      alike = true;
      listed = listed || (lookalikes[i].name == target.name && lookalikes[i].id == id);
    }
    return !alike || listed;
  }

  // The open options that let only a folder be opened at the target, for the folder just left.
  ULONG onlyAFolderAt(const Target& target) const { return left.is(target) ? FILE_DIRECTORY_FILE : 0; }

  Handle takeQueried(const Target* target) {
    Handle entry = std::move(queried);
    const bool same = target && queriedAt.is(*target);
    queriedAt = {};
    return same ? std::move(entry) : Handle();
  }

  // Keeps the opened folder on top of the held ones and lists it. Under Wine its entries
  // resolve below its parent's name with its own as Wine writes an inner element.
  Listing hold(const Target& parent, const std::string& dir, Handle handle, bool removable) {
    heldPath.resize(parent.folder.pathEnd);
    heldPath.append(dir, parent.folder.pathEnd);
    if (underWine) {
      const std::wstring name = wideText(parent.name);
      const std::u16string_view inner = names::asInnerElement(utf16Units(name));
      resolvedPrefixes.resize(parent.folder.resolvedEnd);
      if (resolvedPrefixes.empty() || resolvedPrefixes.back() != L'\\') resolvedPrefixes += L'\\';
      resolvedPrefixes.append(name, 0, inner.size());
    }
    return push(std::move(handle), removable);
  }

  Listing holdStart(const std::string& dir, Handle handle, std::u16string_view resolved) {
    heldPath = dir;
    resolvedPrefixes.assign(reinterpret_cast<const wchar_t*>(resolved.data()), resolved.size());
    return push(std::move(handle), false);
  }

  Listing push(Handle handle, bool removable) {
    HeldFolder& folder = held.emplace_back();
    folder.pathEnd = heldPath.size();
    folder.resolvedEnd = resolvedPrefixes.size();
    folder.handle = std::move(handle);
    folder.removable = removable;
    return read(folder);
  }

  Listing read(HeldFolder& folder);
};

namespace {

// Notes the listed names that resolve like another listed name: names that are the same once
// Wine has dropped their trailing dots and spaces. Of two such names at least one ends in a dot
// or a space, so a folder without those has none and costs one pass.
void noteLookalikes(HeldFolder& folder, const Listing& listing, const std::vector<LONGLONG>& ids) {
  const std::vector<DirectoryEntry>& entries = listing.entries;
  const auto trimmed = [&](std::size_t i) { return names::asLastElement(entries[i].name).size() != entries[i].name.size(); };
  std::vector<std::size_t> dotted;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (trimmed(i)) dotted.push_back(i);
  }
  for (std::size_t i = 0; i < entries.size() && !dotted.empty(); ++i) {
    const std::string_view leaf = names::asLastElement(entries[i].name);
    const auto alike = [&](std::size_t j) { return j != i && names::asLastElement(entries[j].name) == leaf; };
    bool found = false;
    if (trimmed(i)) {
      for (std::size_t j = 0; j < entries.size() && !found; ++j) found = alike(j);
    } else {
      for (std::size_t j : dotted) found = found || alike(j);
    }
    if (found) folder.lookalikes.push_back({entries[i].name, ids[i]});
  }
}

// Adds the entries of one buffer the system filled with records of type Info.
template <typename Info>
void addEntries(const void* buffer, HeldFolder& folder, Listing& listing, std::vector<LONGLONG>& ids) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  for (ULONG offset = 0;;) {
    const auto* entry = reinterpret_cast<const Info*>(bytes + offset);
    const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
    const std::u16string_view units = utf16Units(name);
    if (!isDotOrDotDot(name) && names::namesOneEntry(units)) {
      // The reparse tag is given in place of the extended attributes' size.
      listing.entries.push_back({narrowText(name.data(), name.size()), countsAsFolder(entry->FileAttributes, entry->EaSize)});
      if constexpr (std::is_same_v<Info, FILE_ID_BOTH_DIR_INFORMATION>) {
        ids.push_back(entry->FileId.QuadPart);
      } else {
        ids.push_back(0);
      }
      const std::wstring_view shortName(entry->ShortName, entry->ShortNameLength / sizeof(wchar_t));
      if (names::holdsForbiddenCharacter(units) && !shortName.empty() && !names::holdsForbiddenCharacter(utf16Units(shortName))) {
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

Listing SystemFileSystem::State::read(HeldFolder& folder) {
  Listing listing;
  folder.alternateNames.clear();
  folder.lookalikes.clear();
  listedIds.clear();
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
    if (status < 0) return Listing{{}, ntError("NtQueryDirectoryFile", std::string(pathOf(folder)), status)};
    if (recordClass == FileIdBothDirectoryInformation) {
      addEntries<FILE_ID_BOTH_DIR_INFORMATION>(listingBuffer.data(), folder, listing, listedIds);
    } else {
      addEntries<FILE_BOTH_DIR_INFORMATION>(listingBuffer.data(), folder, listing, listedIds);
    }
  }
  if (underWine) noteLookalikes(folder, listing, listedIds);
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
  state.takeQueried(nullptr);
  if (!state.started) {
    // The first listing is the start: the working directory itself, never its text reopened.
    state.started = true;
    if (dir.empty() || dir != state.startText || !state.startHandle.get()) {
      return Listing{{}, SystemError{"NtQueryDirectoryFile", dir, ERROR_PATH_NOT_FOUND}};
    }
    const HANDLE start = state.startHandle.get();
    const std::u16string_view resolved = state.underWine ? resolvedName(start, state.nameBuffer).value_or(u"") : u"";
    return state.holdStart(dir, std::move(state.startHandle), resolved);
  }
  const std::optional<Target> target = state.locate(dir);
  if (!target) return Listing{{}, SystemError{"NtCreateFile", dir, ERROR_PATH_NOT_FOUND}};
  state.leftHandle = Handle();
  Handle folder;
  constexpr ACCESS_MASK kListing = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;
  constexpr ULONG kFolderOnly = FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT;
  // Under Wine the folder is held with the right to remove it, so that it goes later through
  // this handle, checked once now, rather than opened and checked again.
  NTSTATUS status = state.underWine ? state.open(*target, kListing | DELETE, kFolderOnly, folder) : kAccessDenied;
  const bool removable = status >= 0;
  if (status == kAccessDenied) status = state.open(*target, kListing, kFolderOnly, folder);
  if (status == kNotADirectory) return Listing{{}, {}, true};
  state.left = EntryAt{target->level, std::string(target->name)};  // when it cannot be held, it is swept as an empty folder: removed next
  if (status < 0) return Listing{{}, ntError("NtCreateFile", dir, status)};
  IO_STATUS_BLOCK io;
  FILE_ATTRIBUTE_TAG_INFORMATION tag{};
  const NTSTATUS queried = NtQueryInformationFile(folder.get(), &io, &tag, sizeof tag, FileAttributeTagInformation);
  if (queried < 0) return Listing{{}, ntError("NtQueryInformationFile", dir, queried)};
  if (!countsAsFolder(tag.FileAttributes, tag.ReparseTag)) return Listing{{}, {}, true};
  if (!state.isWhereItWasListed(*target, folder.get())) return Listing{{}, {}, true};
  if (state.lastPassedIsHostMountPoint()) return Listing{{}, {}, true};
  return state.hold(*target, dir, std::move(folder), removable);
}

MaybeError SystemFileSystem::queryStatus(const std::string& path) {
  State& state = *state_;
  state.takeQueried(nullptr);
  const std::optional<Target> target = state.locate(path);
  if (!target) return SystemError{"NtCreateFile", path, ERROR_PATH_NOT_FOUND};
  Handle entry;  // opened with links followed: a link counts only when its target is there
  if (state.left.is(*target) && state.leftHandle.get()) {
    // The folder just left, still held: it is there while its handle can be asked about it.
    IO_STATUS_BLOCK io;
    FILE_BASIC_INFORMATION basic{};
    const NTSTATUS status = NtQueryInformationFile(state.leftHandle.get(), &io, &basic, sizeof basic, FileBasicInformation);
    if (status < 0) return ntError("NtQueryInformationFile", path, status);
    state.queried = std::move(state.leftHandle);
    state.queriedAt = state.left;
    state.queriedChecked = true;
    return {};
  }
  if (state.underWine && state.open(*target, kRemovalAccess, state.onlyAFolderAt(*target), entry) >= 0) {
    // Wine follows a Unix link whether asked to or not, so this open, made with the rights a
    // removal needs, serves the removal that follows; its guard is checked there.
    state.queried = std::move(entry);
    state.queriedAt = EntryAt{target->level, std::string(target->name)};
    state.queriedChecked = false;
    return {};
  }
  const NTSTATUS status = state.open(*target, FILE_READ_ATTRIBUTES, 0, entry);
  if (status < 0) return ntError("NtCreateFile", path, status);
  return {};
}

MaybeError SystemFileSystem::remove(const std::string& path) {
  State& state = *state_;
  const std::optional<Target> target = state.locate(path);
  Handle entry = state.takeQueried(target ? &*target : nullptr);
  if (!target) return SystemError{"NtCreateFile", path, ERROR_PATH_NOT_FOUND};
  const bool checked = entry.get() && state.queriedChecked;
  if (!entry.get()) {
    // The link itself, never its target.
    const NTSTATUS opened = state.open(*target, kRemovalAccess, FILE_OPEN_REPARSE_POINT | state.onlyAFolderAt(*target), entry);
    if (opened < 0) return ntError("NtCreateFile", path, opened);
  }
  if (!checked && !state.isWhereItWasListed(*target, entry.get())) return ntError("NtCreateFile", path, kReparseTagMismatch);
  if (const NTSTATUS status = deleteOpenEntry(entry.get()); status < 0) return ntError("NtSetInformationFile", path, status);
  return {};
}

std::string SystemFileSystem::currentDirectory() { return reportedWorkingDirectory(state_->underWine, workingDirectory()); }

void SystemFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
}

}  // namespace platform
