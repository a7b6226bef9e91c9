#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "start_check/answer.h"
#include "start_check/folder_identity.h"
#include "start_check/folder_lookups.h"
#include "start_check/rule_matching.h"
#include "start_check/verdict.h"

namespace start_check {

// The folders of the chain that are anchors by what they hold, and in undone the first check of
// one that could not be carried out.
std::vector<PlacedAnchor> anchorsByContent(const FolderChain& chain, FolderContents& contents,
                                           std::optional<Undecided>& undone);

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
  // A home or profile of the caller (an anchor of that kind at path): it with the folders the
  // rules name below it, and every folder above it by text, path in plain form.
  void addOwnHome(Anchor anchor, const std::string& path, const std::string& plainPath);
  // Every folder above a text of the caller's home, up to its root.
  void addFoldersAboveOwnHome(const std::string& plainPath);
  const std::vector<NamedFolder>& folders() const { return folders_; }

 private:
  bool holds(Anchor anchor, const std::string& path, const std::string& below) const;
  std::optional<FolderIdentity> identityAt(const std::string& path);

  FolderIdentifier& identifier_;
  std::vector<NamedFolder> folders_;
};

}  // namespace start_check
