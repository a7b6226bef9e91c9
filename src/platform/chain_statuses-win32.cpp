/*
 * Records each chain folder's status when it is added, then compares other folders with those
 * records. Add the whole chain first, ask isNoneOfTheChain next and unchanged last, since its
 * answer vouches for the earlier ones. Held handles are not closed here and must stay open until
 * then.
 */
#include "platform/chain_statuses-win32.h"

#include <algorithm>

namespace platform {
namespace {

LONGLONG wide(const FILETIME& time) {
  // Widened before the shift, as a 32-bit value cannot be shifted by 32; the result compares
  // directly with the QuadPart times of folderStatusOf.
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::optional<FolderStatus> folderStatusAt(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return FolderStatus{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, wide(data.ftCreationTime),
                      wide(data.ftLastWriteTime)};
}

std::optional<FolderStatus> folderStatusOf(HANDLE folder) {
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(folder, FileBasicInfo, &basic, sizeof basic)) return std::nullopt;
  return FolderStatus{(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, basic.CreationTime.QuadPart,
                      basic.LastWriteTime.QuadPart};
}

void ChainStatuses::add(const std::wstring& path) { chain_.push_back({path, nullptr, folderStatusAt(path)}); }

void ChainStatuses::addHeld(HANDLE folder) { chain_.push_back({{}, folder, folderStatusOf(folder)}); }

bool ChainStatuses::isNoneOfTheChain(const std::wstring& path) const {
  if (chain_.empty()) return false;
  // A chain folder of unknown status could be the one at path, so nothing can be ruled out.
  if (std::any_of(chain_.begin(), chain_.end(), [](const Recorded& folder) { return !folder.status; })) return false;
  const std::optional<FolderStatus> status = folderStatusAt(path);
  if (!status) return false;
  // Equal statuses prove nothing, as two folders may share their times; only a difference from
  // each one counts.
  return std::none_of(chain_.begin(), chain_.end(), [&](const Recorded& folder) { return folder.status == status; });
}

bool ChainStatuses::unchanged() const {
  return std::all_of(chain_.begin(), chain_.end(),
                     [](const Recorded& folder) { return folder.now() == folder.status; });
}

}  // namespace platform
