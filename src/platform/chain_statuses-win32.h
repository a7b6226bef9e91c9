#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What Wine tells of a folder from its path alone, with no round trip to its server: whether
// it is a folder, and its times. Wine takes these from the host's status of the file the path
// leads to, links followed, and gives an open folder's the same way, so every path to one
// folder gives the same status while the folder is unchanged. The attributes that depend on
// the path's last name (hidden for a dot, a reparse point for a link) are not part of it, nor
// is the last access time, which a listing may change.
struct FolderStatus {
  bool isFolder;
  LONGLONG created, written;  // Wine gives the host's change time as the creation time
  bool operator==(const FolderStatus&) const = default;
};

std::optional<FolderStatus> folderStatusAt(const std::wstring& path);
std::optional<FolderStatus> folderStatusOf(HANDLE folder);

// Under Wine the identity of a folder costs round trips to its server (an open, and for its
// device a question to its mount manager), and nearly every folder the start check names is
// none of the start's chain. The statuses of the chain's folders tell such a folder apart
// cheaply: one whose status differs from each of them is none of them, provided none of them
// changed meanwhile, which unchanged() tells once the judgement is made.
class ChainStatuses {
 public:
  // A folder of the chain, by the path its identity is asked at, or held open.
  void add(const std::wstring& path);
  void addHeld(HANDLE folder);
  // True when the folder at path is certainly none of the chain's; false when it may be one,
  // or the chain's statuses are not all known.
  bool isNoneOfTheChain(const std::wstring& path) const;
  // True when each chain folder's status is still the one recorded (none recorded: true).
  bool unchanged() const;

 private:
  struct Recorded {
    std::wstring path;
    HANDLE held;  // or nullptr: asked at path
    std::optional<FolderStatus> status;
    std::optional<FolderStatus> now() const { return held ? folderStatusOf(held) : folderStatusAt(path); }
  };
  std::vector<Recorded> chain_;
};

}  // namespace platform
