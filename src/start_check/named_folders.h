#pragma once

#include <optional>
#include <string>
#include <vector>

#include "start_check/folder_identity.h"
#include "start_check/rule_matching.h"

namespace start_check {

// What tells what the folder at a path is known by, links followed; none when it cannot tell.
class FolderIdentifier {
 public:
  virtual ~FolderIdentifier() = default;
  virtual std::optional<FolderIdentity> identify(const std::string& path) = 0;
};

// The folders the sources name, each (anchor, place below it, path) once, identified as they
// come, each path once.
class NamedFolderList {
 public:
  explicit NamedFolderList(FolderIdentifier& identifier) : identifier_(identifier) {}

  void add(Anchor anchor, const std::optional<std::string>& path, std::string below = {});
  // One whose identity the source already gave.
  void add(NamedFolder folder);
  // The anchor's folder and each one the rules name below it, each looked up by its own path (a
  // Windows path's below it are joined with a backslash).
  void addWithFoldersBelow(Anchor anchor, const std::string& path);
  const std::vector<NamedFolder>& folders() const { return folders_; }

 private:
  bool holds(Anchor anchor, const std::string& path, const std::string& below) const;
  std::optional<FolderIdentity> identityAt(const std::string& path);

  FolderIdentifier& identifier_;
  std::vector<NamedFolder> folders_;
};

}  // namespace start_check
