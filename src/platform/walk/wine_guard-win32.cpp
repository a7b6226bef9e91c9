#include "platform/walk/wine_guard-win32.h"

#include <winternl.h>

#include <algorithm>

#include "platform/nt/wide_path-win32.h"
#include "windows_names/resolved_name.h"

namespace platform {
namespace {

// The file id (inode under Wine) of an open entry, or 0 when the system does not tell.
LONGLONG fileIdOf(HANDLE handle) {
  IO_STATUS_BLOCK io;
  FILE_INTERNAL_INFORMATION internal{};
  if (NtQueryInformationFile(handle, &io, &internal, sizeof internal, FileInternalInformation) < 0) return 0;
  return internal.IndexNumber.QuadPart;
}

// True unless the entry's name resolves like a sibling's and the opened entry's file id is not
// the one listed for its name, or the listing gave the names that resolve alike no ids of their
// own (a link to a sibling lists with its target's id).
bool isTheOneListedAmongLookalikes(const std::vector<Lookalike>& lookalikes, std::string_view name, HANDLE entry) {
  const std::string_view leaf = windows_names::asLastElement(name);
  bool alike = false, listed = false;
  LONGLONG id = 0;
  for (std::size_t i = 0; i < lookalikes.size(); ++i) {
    if (windows_names::asLastElement(lookalikes[i].name) != leaf) continue;
    if (lookalikes[i].id == 0) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (lookalikes[j].id == lookalikes[i].id && windows_names::asLastElement(lookalikes[j].name) == leaf) return false;
    }
    if (!alike) id = fileIdOf(entry);
    alike = true;
    listed = listed || (lookalikes[i].name == name && lookalikes[i].id == id);
  }
  return !alike || listed;
}

}  // namespace

std::optional<std::u16string_view> WineGuard::resolvedName(HANDLE entry) {
  ULONG size = 0;
  const NTSTATUS status = NtQueryObject(entry, static_cast<OBJECT_INFORMATION_CLASS>(1 /* name */), nameBuffer_.data(),
                                        static_cast<ULONG>(nameBuffer_.size() * sizeof(ULONGLONG)), &size);
  if (status != 0) return std::nullopt;
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(nameBuffer_.data());
  return utf16Units(std::wstring_view(name->Buffer, name->Length / sizeof(wchar_t)));
}

bool WineGuard::isWhereItWasListed(std::u16string_view folderResolved, const std::vector<Lookalike>& lookalikes,
                                   std::string_view name, HANDLE entry) {
  const std::optional<std::u16string_view> own = resolvedName(entry);
  lastPassed_ = own.value_or(u"");
  const std::wstring leaf = wideText(name);
  if (!own || !windows_names::isResolvedChild(*own, folderResolved, windows_names::asLastElement(utf16Units(leaf)))) return false;
  return isTheOneListedAmongLookalikes(lookalikes, name, entry);
}

bool WineGuard::isFolderToEnter(std::u16string_view folderResolved, const std::vector<Lookalike>& lookalikes,
                                std::string_view name, HANDLE entry) {
  if (!isWhereItWasListed(folderResolved, lookalikes, name, entry)) return false;
  const std::vector<std::wstring>& points = mountPoints_.now();
  return std::none_of(points.begin(), points.end(),
                      [&](const std::wstring& point) { return utf16Units(point) == lastPassed_; });
}

}  // namespace platform
