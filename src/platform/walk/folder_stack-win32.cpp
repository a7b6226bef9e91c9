#include <windows.h>
#include <winternl.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nt/nt_handle-win32.h"
#include "platform/nt/nt_status-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "platform/start/working_directory.h"
#include "platform/walk/entry_removal-win32.h"
#include "platform/walk/folder_listing-win32.h"
#include "platform/walk/folder_stack.h"
#include "platform/walk/wine_guard-win32.h"
#include "windows_names/listed_name.h"
#include "windows_names/reparse_tag.h"
#include "windows_names/resolved_name.h"

namespace platform {
namespace {

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kSynchronous = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;
constexpr ACCESS_MASK kListing = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;
constexpr ULONG kFolderOnly = FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT;

// A name the walk may hand over: one entry of the folder on top, never a path. The system takes
// a name as a counted text of at most 32,767 units, and a longer one would be cut to another
// name; a name of that many UTF-8 bytes has no more units, and no listing gives a longer one.
bool isEntryName(std::string_view name) {
  return !name.empty() && name.size() <= UNICODE_STRING_MAX_CHARS && name != "." && name != ".." &&
         name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

constexpr Failure kRefused{ERROR_INVALID_NAME};

Failure failureOf(NTSTATUS status) { return Failure{static_cast<long>(RtlNtStatusToDosError(status))}; }

// Opens the entry called name inside an open folder. The name goes to the system exactly as it
// is given, so trailing dots and spaces stay and device names are plain names.
NTSTATUS openEntry(HANDLE folder, std::wstring_view name, bool ignoreCase, ACCESS_MASK access, ULONG options,
                   Handle& opened) {
  // isEntryName has kept every name within the 32,767 units a counted name holds.
  const auto bytes = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  UNICODE_STRING text{bytes, bytes, const_cast<wchar_t*>(name.data())};
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, ignoreCase ? OBJ_CASE_INSENSITIVE : 0, folder, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status = NtCreateFile(&handle, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, kShareAll,
                                       FILE_OPEN, options | kSynchronous, nullptr, 0);
  if (status >= 0) opened = Handle(handle);
  return status;
}

// A link or junction is never entered, nor anything else whose reparse tag names another place.
bool isFolderItself(const FILE_ATTRIBUTE_TAG_INFORMATION& tag) {
  return windows_names::isFolderItself(tag.FileAttributes, tag.ReparseTag);
}

NTSTATUS queryTag(HANDLE entry, FILE_ATTRIBUTE_TAG_INFORMATION& tag) {
  IO_STATUS_BLOCK io;
  return NtQueryInformationFile(entry, &io, &tag, sizeof tag, FileAttributeTagInformation);
}

// Wine 8 starts a program in the Windows directory when it cannot enter the folder it was asked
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

// Text appended to a folder's path, or resolved name, for an entry in it: a separator unless
// the folder's text already ends in one (a drive root), then the entry's own text.
template <typename Text, typename Element>
void appendElement(Text& text, Element element) {
  if (text.empty() || text.back() != '\\') text += '\\';
  text.append(element.data(), element.size());
}

}  // namespace

// One handle per folder on the walk's current path, the start at the bottom. Their path texts,
// and under Wine the resolved names their entries resolve below, are the leading parts of one
// buffer each, so going one level deeper copies only the new name.
struct SystemFolderStack::State {
  struct HeldFolder {
    Handle handle;  // none when the folder could not be opened: its listing is the failure
    MaybeError openFailure;
    std::size_t nameStart = 0;  // where its own name begins in paths
    std::size_t pathEnd = 0;
    std::size_t resolvedEnd = 0;
    // Under Wine, held with the right to remove it: once left it goes through this very
    // handle, which the guard checked when it was opened.
    bool removable = false;
    ListedNaming naming;
  };

  explicit State(const ProcessFacts& given) : facts(given) {
    if (facts.underWine) wine.emplace(facts);
  }

  const ProcessFacts facts;
  // Wine 8's guard, only under Wine.
  std::optional<WineGuard> wine;
  FolderReader reader;
  std::vector<HeldFolder> held;
  std::string paths;
  std::wstring resolvedPrefixes;

  std::string_view pathOf(const HeldFolder& folder) const { return std::string_view(paths).substr(0, folder.pathEnd); }
  std::u16string_view resolvedOf(const HeldFolder& folder) const {
    return utf16Units(resolvedPrefixes).substr(0, folder.resolvedEnd);
  }
  std::string pathBelowTop(std::string_view name) const {
    std::string path(pathOf(held.back()));
    appendElement(path, name);
    return path;
  }

  // Opens the entry name of the folder on top. A listed name Windows refuses goes by its short
  // alternate name, which Wine 8 matches only when asked to ignore case; a listed name is taken
  // exactly.
  NTSTATUS open(std::string_view name, ACCESS_MASK access, ULONG options, Handle& opened) const {
    const HeldFolder& top = held.back();
    if (!top.handle.get()) return kInvalidHandle;  // never a name without the folder it is in
    const std::wstring wide = wideText(name);
    if (!windows_names::holdsForbiddenCharacter(utf16Units(wide))) return openEntry(top.handle.get(), wide, false, access, options, opened);
    const auto alternate = top.naming.alternateNames.find(std::string(name));
    if (alternate != top.naming.alternateNames.end()) {
      return openEntry(top.handle.get(), alternate->second, true, access, options, opened);
    }
    // Wine 8 opens a listed name holding a colon as it is (its short name may keep the colon
    // and then reaches nothing); the guard still checks that the entry is the one listed.
    // Names holding other such characters are refused by the system, harmlessly.
    if (facts.underWine) return openEntry(top.handle.get(), wide, false, access, options, opened);
    return kObjectNameNotFound;
  }

  bool isWhereItWasListed(std::string_view name, HANDLE entry) {
    const HeldFolder& top = held.back();
    return !wine || wine->isWhereItWasListed(resolvedOf(top), top.naming.lookalikes, name, entry);
  }

  // Holds the entry name of the folder on top as the new top. Under Wine its entries resolve
  // below its parent's resolved name with its own as Wine 8 writes an inner element.
  void push(std::string_view name, Handle handle, bool removable, MaybeError openFailure) {
    const HeldFolder& parent = held.back();
    paths.resize(parent.pathEnd);
    appendElement(paths, std::string_view());
    const std::size_t nameStart = paths.size();
    paths.append(name);
    if (wine) {
      const std::wstring wide = wideText(name);
      resolvedPrefixes.resize(parent.resolvedEnd);
      appendElement(resolvedPrefixes, std::wstring_view(wide).substr(0, windows_names::asInnerElement(utf16Units(wide)).size()));
    }
    HeldFolder& folder = held.emplace_back();
    folder.handle = std::move(handle);
    folder.openFailure = std::move(openFailure);
    folder.nameStart = nameStart;
    folder.pathEnd = paths.size();
    folder.resolvedEnd = resolvedPrefixes.size();
    folder.removable = removable;
  }

  // Removes the entry name of the folder on top when it still leads somewhere. Under Wine the
  // status query is an open with the rights a removal needs: Wine 8 follows a Unix link whether
  // asked to or not, so that open serves the removal too, and its guard is checked before it.
  // Elsewhere the status follows links and the removal opens the link itself, never its target.
  MaybeFailure removeReachable(std::string_view name, bool onlyAFolder) {
    const ULONG folderOption = onlyAFolder ? FILE_DIRECTORY_FILE : 0;
    Handle entry;
    if (!wine || open(name, kRemovalAccess, folderOption, entry) < 0) {
      if (const NTSTATUS status = open(name, FILE_READ_ATTRIBUTES, 0, entry); status < 0) return failureOf(status);
      entry = Handle();
      const NTSTATUS opened = open(name, kRemovalAccess, FILE_OPEN_REPARSE_POINT | folderOption, entry);
      if (opened < 0) return failureOf(opened);
    }
    if (!isWhereItWasListed(name, entry.get())) return failureOf(kReparseTagMismatch);
    if (onlyAFolder) {
      // A junction or link opens as a folder too: in the left folder's place it stays.
      FILE_ATTRIBUTE_TAG_INFORMATION tag{};
      if (const NTSTATUS queried = queryTag(entry.get(), tag); queried < 0) return failureOf(queried);
      if (!isFolderItself(tag)) return failureOf(kNotADirectory);
    }
    return removeThrough(entry.get());
  }

  // The folder held with the right to remove it (under Wine), let go of: it goes through its
  // handle while that handle can still be asked about it.
  static MaybeFailure removeHeld(const Handle& folder) {
    IO_STATUS_BLOCK io;
    FILE_BASIC_INFORMATION basic{};
    const NTSTATUS status = NtQueryInformationFile(folder.get(), &io, &basic, sizeof basic, FileBasicInformation);
    if (status < 0) return failureOf(status);
    return removeThrough(folder.get());
  }

  static MaybeFailure removeThrough(HANDLE entry) {
    if (const NTSTATUS status = removeOpenEntry(entry); status < 0) return failureOf(status);
    return {};
  }

  // A folder that could not be opened is held all the same, so that it is finished and left.
  Entered pushUnopened(std::string_view name, const char* operation, NTSTATUS status) {
    push(name, Handle(), false, ntError(operation, pathBelowTop(name), status));
    return Entered::folder;
  }
};

SystemFolderStack::SystemFolderStack(StartFolder start, const ProcessFacts& facts)
    : state_(std::make_unique<State>(facts)) {
  State& state = *state_;
  if (!start.isWhereTheProcessStands()) return;
  // An unknown working directory, Wine's fallback among them, is never swept.
  std::string path = reportedWorkingDirectory(state.facts.underWine, start.path());
  if (path.empty()) return;
  const std::optional<StartFolder::Handle> taken = start.take();
  if (!taken) return;
  Handle handle(reinterpret_cast<HANDLE>(*taken));
  if (state.wine) {
    // Wine writes a byte that is not UTF-8 as U+FFFD, as it writes any other byte in its place:
    // below such a start a link into a sibling differing there resolves like an entry of the
    // tree. Without a prefix the guard lets nothing pass, so nothing goes below it.
    const std::u16string_view resolved = state.wine->resolvedName(handle.get()).value_or(u"");
    if (resolved.find(u'\uFFFD') == std::u16string_view::npos) state.resolvedPrefixes.assign(resolved.begin(), resolved.end());
  }
  state.paths = std::move(path);
  State::HeldFolder& folder = state.held.emplace_back();
  folder.handle = std::move(handle);
  folder.nameStart = state.paths.size();
  folder.pathEnd = state.paths.size();
  folder.resolvedEnd = state.resolvedPrefixes.size();
}

SystemFolderStack::~SystemFolderStack() = default;

std::size_t SystemFolderStack::depth() const { return state_->held.size(); }

Listing SystemFolderStack::list() {
  State& state = *state_;
  if (state.held.empty()) return Listing(ntError("NtQueryDirectoryFile", {}, kInvalidHandle));
  State::HeldFolder& top = state.held.back();
  if (top.openFailure) return Listing(*top.openFailure);
  return state.reader.read(top.handle.get(), state.pathOf(top), state.facts, top.naming);
}

Entered SystemFolderStack::enter(std::string_view name) {
  State& state = *state_;
  if (state.held.empty() || !isEntryName(name)) return Entered::notAFolder;  // refused: nothing changes
  Handle folder;
  // Under Wine the folder is held with the right to remove it, so that it goes later through
  // this handle, checked once now, rather than opened and checked again.
  NTSTATUS status = state.wine ? state.open(name, kListing | DELETE, kFolderOnly, folder) : kAccessDenied;
  const bool removable = status >= 0;
  if (status == kAccessDenied) status = state.open(name, kListing, kFolderOnly, folder);
  if (status == kNotADirectory) return Entered::notAFolder;
  if (status < 0) return state.pushUnopened(name, "NtCreateFile", status);
  FILE_ATTRIBUTE_TAG_INFORMATION tag{};
  const NTSTATUS queried = queryTag(folder.get(), tag);
  if (queried < 0) return state.pushUnopened(name, "NtQueryInformationFile", queried);
  if (!isFolderItself(tag)) return Entered::notAFolder;
  if (state.wine) {
    const State::HeldFolder& top = state.held.back();
    if (!state.wine->isFolderToEnter(state.resolvedOf(top), top.naming.lookalikes, name, folder.get())) return Entered::notAFolder;
  }
  state.push(name, std::move(folder), removable, {});
  return Entered::folder;
}

MaybeFailure SystemFolderStack::removeIfReachable(std::string_view name) {
  State& state = *state_;
  if (state.held.empty() || !isEntryName(name)) return kRefused;
  return state.removeReachable(name, false);
}

void SystemFolderStack::leave() {
  if (!state_->held.empty()) state_->held.pop_back();
}

MaybeFailure SystemFolderStack::leaveAndRemove() {
  State& state = *state_;
  if (state.held.size() < 2) {
    leave();
    return kRefused;  // the start has no held folder to be removed from
  }
  State::HeldFolder left = std::move(state.held.back());
  state.held.pop_back();
  if (left.removable) return State::removeHeld(left.handle);
  left.handle = Handle();  // let go of before it is looked up again by its name
  // Its name is the end of its path text: the one place it is kept.
  return state.removeReachable(std::string_view(state.paths).substr(left.nameStart, left.pathEnd - left.nameStart), true);
}

bool SystemFolderStack::isWorkingDirectory() {
  State& state = *state_;
  if (state.held.empty()) return false;
  const std::string reported = reportedWorkingDirectory(state.facts.underWine, workingDirectory());
  return !reported.empty() && reported == state.pathOf(state.held.back());
}

}  // namespace platform
