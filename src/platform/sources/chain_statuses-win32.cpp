/*
 * Tells a chain of folders apart from other folders by their file times, and asks for identities
 * only where the times leave doubt. The add calls record each chain folder's status in chain_
 * along with the identity handed out for it; identify compares a named folder's status with those
 * records and falls back on real identities when one matches or is missing. Its answers rest on
 * the recorded statuses, so unchanged belongs after the last identify: it takes the statuses again
 * and reads ownUntold_, which identify may set.
 */
#include "platform/sources/chain_statuses-win32.h"

#include <algorithm>

#include "platform/nt/final_path-win32.h"
#include "platform/nt/nt_calls-win32.h"
#include "platform/nt/nt_handle-win32.h"

namespace platform {
namespace {

// FILE_BASIC_INFORMATION or FILE_BASIC_INFO: the same fields.
template <typename Basic>
FolderStatus statusFrom(const Basic& basic) {
  return FolderStatus{(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, basic.CreationTime.QuadPart,
                      basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart};
}

}  // namespace

// The system's call for a path's status that gives its change time: Wine answers it, as the
// call for its attributes, from the host's status of the file, with no round trip to its server.
std::optional<FolderStatus> folderStatusAt(const std::wstring& path) {
  UNICODE_STRING name;
  if (!RtlDosPathNameToNtPathName_U(path.c_str(), &name, nullptr, nullptr)) return std::nullopt;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  FILE_BASIC_INFORMATION basic;
  const NTSTATUS status = NtQueryAttributesFile(&attributes, &basic);
  // The attributes point at name, so the buffer the conversion allocated is freed only after the
  // query, and before either return.
  RtlFreeUnicodeString(&name);
  if (status < 0) return std::nullopt;
  return statusFrom(basic);
}

bool timesTellChanges(const FolderStatus& status) {
  constexpr LONGLONG kTicksPerSecond = 10'000'000;  // of 100 ns
  // One time with a part of a second is enough: 50,000,001 ticks leaves 1 and passes, while
  // 50,000,000 in all three leaves 0 and fails.
  return status.created % kTicksPerSecond != 0 || status.written % kTicksPerSecond != 0 ||
         status.changed % kTicksPerSecond != 0;
}

std::optional<FolderStatus> folderStatusOf(HANDLE folder) {
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(folder, FileBasicInfo, &basic, sizeof basic)) return std::nullopt;
  return statusFrom(basic);
}

std::optional<start_check::FolderIdentity> ChainStatuses::identityAt(const std::wstring& path) const {
  const HANDLE opened = openToQuery(path);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle folder(opened);
  return identify_(folder.get());
}

void ChainStatuses::addHeld(HANDLE folder, std::optional<start_check::FolderIdentity> identity) {
  // own is filled even when identity is empty, so ownIdentity does not ask for this folder again.
  Folder held{{}, folder, std::nullopt, identity, identity};
  held.status = statusNow(held);
  chain_.push_back(std::move(held));
}

std::optional<start_check::FolderIdentity> ChainStatuses::addHeld(HANDLE folder) {
  return add(Folder{{}, folder, std::nullopt, std::nullopt, std::nullopt});
}

std::optional<start_check::FolderIdentity> ChainStatuses::add(const std::wstring& path) {
  return add(Folder{path, nullptr, std::nullopt, std::nullopt, std::nullopt});
}

std::optional<FolderStatus> ChainStatuses::statusNow(const Folder& folder) {
  const std::optional<FolderStatus> status = folder.held ? folderStatusOf(folder.held) : folderStatusAt(folder.path);
  return status && timesTellChanges(*status) ? status : std::nullopt;
}

std::optional<start_check::FolderIdentity> ChainStatuses::add(Folder folder) {
  folder.status = statusNow(folder);
  if (folder.status) {
    folder.given = start_check::FolderIdentity{"chain folder " + std::to_string(chain_.size())};
  } else {
    folder.own.emplace(identityNow(folder));  // nothing to tell it apart by
    folder.given = *folder.own;
  }
  chain_.push_back(std::move(folder));
  return chain_.back().given;
}

std::optional<start_check::FolderIdentity> ChainStatuses::identityNow(const Folder& folder) const {
  return folder.held ? identify_(folder.held) : identityAt(folder.path);
}

const std::optional<start_check::FolderIdentity>& ChainStatuses::ownIdentity(Folder& folder) {
  if (!folder.own) {
    folder.own.emplace(identityNow(folder));
    // An empty identity matches nothing in identify, so a named folder could be this one
    // unnoticed; the flag makes unchanged return false.
    ownUntold_ = ownUntold_ || !*folder.own;  // it was given one, as if it could be told
  }
  return *folder.own;
}

std::optional<start_check::FolderIdentity> ChainStatuses::identify(const std::wstring& path, const std::string& named) {
  const std::optional<FolderStatus> status = folderStatusAt(path);
  // A status missing on either side rules nothing out, so one chain folder without a status keeps
  // every named folder from the early return below.
  const auto maybeIt = [&](const Folder& folder) { return !status || !folder.status || folder.status == status; };
  if (std::none_of(chain_.begin(), chain_.end(), maybeIt)) return start_check::FolderIdentity{"none of the chain: " + named};
  // The chain's own path, of the same status: the same folder, as its own identity would be
  // asked at that path too.
  for (const Folder& folder : chain_) {
    if (!folder.held && status && folder.status == status && folder.path == path) return folder.given;
  }
  const std::optional<start_check::FolderIdentity> own = identityAt(path);
  if (!own) return std::nullopt;
  for (Folder& folder : chain_) {
    // own is not empty here, so a chain folder whose identity could not be told does not match.
    if (maybeIt(folder) && ownIdentity(folder) == own) return folder.given;
  }
  return own;
}

bool ChainStatuses::unchanged() const {
  if (ownUntold_) return false;
  // Two missing statuses compare equal, so a folder recorded without one passes while it still has
  // none.
  return std::all_of(chain_.begin(), chain_.end(),
                     [](const Folder& folder) { return statusNow(folder) == folder.status; });
}

}  // namespace platform
