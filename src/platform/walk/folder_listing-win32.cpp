#include "platform/walk/folder_listing-win32.h"

#include <winternl.h>

#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/nt/nt_calls-win32.h"
#include "platform/nt/nt_status-win32.h"
#include "platform/nt/wide_path-win32.h"
#include "windows_names/listed_name.h"
#include "windows_names/reparse_tag.h"
#include "windows_names/resolved_name.h"

namespace platform {
namespace {

static_assert(windows_names::kFolderAttribute == FILE_ATTRIBUTE_DIRECTORY &&
              windows_names::kReparsePointAttribute == FILE_ATTRIBUTE_REPARSE_POINT);

bool isDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

// Adds the entries of one buffer the system filled with records of type Info.
template <typename Info>
void addEntries(const void* buffer, Listing& listing, ListedNaming& naming, std::vector<LONGLONG>& ids) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  for (ULONG offset = 0;;) {
    const auto* entry = reinterpret_cast<const Info*>(bytes + offset);
    const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
    const std::u16string_view units = utf16Units(name);
    // Wine 8 lists Unix names as they are: one holding a backslash is never acted on.
    if (!isDotOrDotDot(name) && windows_names::namesOneEntry(units)) {
      const std::string narrow = narrowText(name.data(), name.size());
      // The reparse tag is given in place of the extended attributes' size.
      listing.add(narrow, windows_names::isFolderItself(entry->FileAttributes, entry->EaSize));
      if constexpr (std::is_same_v<Info, FILE_ID_BOTH_DIR_INFORMATION>) {
        ids.push_back(entry->FileId.QuadPart);
      } else {
        ids.push_back(0);
      }
      const std::wstring_view shortName(entry->ShortName, entry->ShortNameLength / sizeof(wchar_t));
      if (windows_names::holdsForbiddenCharacter(units) && !shortName.empty() && !windows_names::holdsForbiddenCharacter(utf16Units(shortName))) {
        naming.alternateNames.emplace(narrow, shortName);
      }
    }
    if (entry->NextEntryOffset == 0) return;
    offset += entry->NextEntryOffset;
  }
}

// Notes the listed names that resolve like another listed name: names that are the same once
// Wine 8 has dropped their trailing dots and spaces. Of two such names at least one ends in a
// dot or a space, so a folder without those has none and costs one pass; with them, the names
// are counted by how they resolve, so a huge folder of them costs no more than two passes.
void noteLookalikes(const Listing& listing, const std::vector<LONGLONG>& ids, std::vector<Lookalike>& lookalikes) {
  const auto leafOf = [&](std::size_t i) { return windows_names::asLastElement(listing.name(i)); };
  const auto trimmed = [&](std::size_t i) { return leafOf(i).size() != listing.name(i).size(); };
  struct Count {
    std::size_t all = 0;
    std::size_t trimmed = 0;
  };
  std::unordered_map<std::string_view, Count> byLeaf;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (trimmed(i)) byLeaf[leafOf(i)].trimmed++;
  }
  if (byLeaf.empty()) return;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const auto found = byLeaf.find(leafOf(i));
    if (found != byLeaf.end()) found->second.all++;
  }
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const auto found = byLeaf.find(leafOf(i));
    if (found == byLeaf.end()) continue;
    // A trimmed name is alike with any other name of its leaf; an untrimmed one with a trimmed one.
    if (trimmed(i) ? found->second.all > 1 : found->second.trimmed > 0) lookalikes.push_back({std::string(listing.name(i)), ids[i]});
  }
}

bool isUnsupportedClass(NTSTATUS status) {
  return status == kInvalidInfoClass || status == kInvalidParameter || status == kNotSupported;
}

}  // namespace

Listing FolderReader::read(HANDLE folder, std::string_view path, const ProcessFacts& facts, ListedNaming& naming) {
  Listing listing;
  naming = ListedNaming();
  ids_.clear();
  const auto size = static_cast<ULONG>(buffer_.size() * sizeof(ULONGLONG));
  // Some file systems offer no file ids; the same records without them will do.
  FILE_INFORMATION_CLASS recordClass = FileIdBothDirectoryInformation;
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK io;
    NTSTATUS status = NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &io, buffer_.data(), size, recordClass,
                                           FALSE, nullptr, restart);
    if (restart && isUnsupportedClass(status)) {
      recordClass = FileBothDirectoryInformation;
      status = NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &io, buffer_.data(), size, recordClass, FALSE,
                                    nullptr, restart);
    }
    if (status == kNoMoreFiles || (restart && status == kNoSuchFile)) break;  // the latter: an empty drive root
    if (status < 0) {
      naming = ListedNaming();
      return Listing(ntError("NtQueryDirectoryFile", std::string(path), status));
    }
    if (recordClass == FileIdBothDirectoryInformation) {
      addEntries<FILE_ID_BOTH_DIR_INFORMATION>(buffer_.data(), listing, naming, ids_);
    } else {
      addEntries<FILE_BOTH_DIR_INFORMATION>(buffer_.data(), listing, naming, ids_);
    }
  }
  if (facts.underWine) noteLookalikes(listing, ids_, naming.lookalikes);
  return listing;
}

}  // namespace platform
