#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "start_check/folder_identity.h"

namespace platform {

// What Wine tells of a folder from its path alone, with no round trip to its server: whether
// it is a folder, and its times. Wine takes these from the host's status of the file the path
// leads to, links followed, and gives an open folder's the same way, so every path to one
// folder gives the same status while the folder is unchanged. The attributes that depend on
// the path's last name (hidden for a dot, a reparse point for a link) are not part of it, nor
// is the last access time, which a listing may change. Wine gives the host's last write time
// as the creation time too, and anyone may set that back (an archive unpacked, a copy that
// keeps times); the change time (the host's ctime) moves on with any change to the folder and
// is never set back, so a folder changed meanwhile reads as before only when both changes
// fell within one tick of the host's clock.
struct FolderStatus {
  bool isFolder;
  LONGLONG created, written, changed;
  bool operator==(const FolderStatus&) const = default;
};

// True when a status's times can tell a change: times kept to the second at best (a file system
// of coarse times, or one whose times carry no part of a second) pass over every change within
// one, and a folder changed and given its times back there reads as before.
bool timesTellChanges(const FolderStatus& status);

std::optional<FolderStatus> folderStatusAt(const std::wstring& path);
std::optional<FolderStatus> folderStatusOf(HANDLE folder);

// The start's chain as Wine's statuses tell it apart from the folders the start check names.
// A chain folder whose times cannot tell a change is told apart by its identity alone.
// Under Wine an identity costs round trips to Wine's server (an open, a name, for a device a
// question to its mount manager), and nearly every folder named is none of the chain's. A
// folder whose status differs from each chain folder's is none of them, provided none of them
// changed meanwhile (unchanged() tells, once the judgement is made). So a chain's folder is
// given a stand-in identity, and its own is asked only once a folder of the same status is
// named; the identities of the folders named are asked only for those.
class ChainStatuses {
 public:
  // identifyOpen: what an open folder is known by, as the chain's own folders are.
  using Identifier = std::optional<start_check::FolderIdentity> (*)(HANDLE folder);
  explicit ChainStatuses(Identifier identifyOpen) : identify_(identifyOpen) {}

  // A folder of the chain held open whose identity is known.
  void addHeld(HANDLE folder, std::optional<start_check::FolderIdentity> identity);
  // A folder of the chain held open, or one at path: the identity the chain gives it.
  std::optional<start_check::FolderIdentity> addHeld(HANDLE folder);
  std::optional<start_check::FolderIdentity> add(const std::wstring& path);

  // What the folder at path is known by beside the chain (the chain's identity for a chain's
  // folder; one that equals none of the chain's, named after named, for a folder whose status
  // is none of theirs); none when it cannot be told.
  std::optional<start_check::FolderIdentity> identify(const std::wstring& path, const std::string& named);

  // True when each chain folder's status is still the one recorded, and each one's own
  // identity, once asked, could be told: what the statuses told holds.
  bool unchanged() const;

 private:
  struct Folder {
    std::wstring path;
    HANDLE held;  // or nullptr: asked at path
    std::optional<FolderStatus> status;  // none when it cannot tell the folder apart
    std::optional<start_check::FolderIdentity> given;  // what the chain gives it
    std::optional<std::optional<start_check::FolderIdentity>> own;  // once known
  };
  std::optional<start_check::FolderIdentity> add(Folder folder);
  const std::optional<start_check::FolderIdentity>& ownIdentity(Folder& folder);
  std::optional<start_check::FolderIdentity> identityAt(const std::wstring& path) const;
  std::optional<start_check::FolderIdentity> identityNow(const Folder& folder) const;
  static std::optional<FolderStatus> statusNow(const Folder& folder);

  Identifier identify_;
  std::vector<Folder> chain_;
  bool ownUntold_ = false;
};

}  // namespace platform
