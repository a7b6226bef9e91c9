/*
 * Builds the list of folders that the rules are matched against, and finds further anchors by
 * looking into the folders of the chain. Every way into the list passes the same check for an
 * equal entry, so repeats are harmless and the first entry stays. An entry may end up without an
 * identity, and placeOnChain then compares it by its text.
 */
#include "start_check/named_folders.h"

#include <algorithm>

#include "text/lexical_path.h"

namespace start_check {

bool NamedFolderList::holds(Anchor anchor, const std::string& path, const std::string& below) const {
  return std::any_of(folders_.begin(), folders_.end(), [&](const NamedFolder& folder) {
    return folder.anchor == anchor && folder.path == path && folder.below == below;
  });
}

void NamedFolderList::add(Anchor anchor, const std::optional<std::string>& path, std::string below) {
  if (!path || holds(anchor, *path, below)) return;
  folders_.push_back({anchor, std::move(below), *path, identityAt(*path)});
}

// A path the sources name more than once ("/", a profile's Documents, also a personal folder)
// is looked up once: under Wine each look-up costs more than the whole of a small sweep.
std::optional<FolderIdentity> NamedFolderList::identityAt(const std::string& path) {
  // A look-up that gave no identity is reused too, so a failed one is not repeated.
  const auto named = std::find_if(folders_.begin(), folders_.end(), [&](const NamedFolder& folder) { return folder.path == path; });
  if (named != folders_.end()) return named->identity;
  return identifier_.identify(path);
}

void NamedFolderList::add(NamedFolder folder) {
  if (!holds(folder.anchor, folder.path, folder.below)) folders_.push_back(std::move(folder));
}

void NamedFolderList::addWithFoldersBelow(Anchor anchor, const std::string& path) {
  add(anchor, path);
  const char separator = path.starts_with('/') ? '/' : '\\';
  for (const std::string_view below : fixedFoldersBelow(anchor)) {
    std::string folder = path;
    if (!folder.ends_with(separator)) folder += separator;
    // The rules write "/", so "AppData/Local" below "C:\Users\Ann" is looked up as
    // "C:\Users\Ann\AppData\Local". The entry keeps the rule's own spelling, since matching splits
    // it at "/".
    for (const char c : below) folder += c == '/' ? separator : c;
    add(anchor, folder, std::string(below));
  }
}

void NamedFolderList::addOwnHome(Anchor anchor, const std::string& path, const std::string& plainPath) {
  addWithFoldersBelow(anchor, path);
  addFoldersAboveOwnHome(plainPath);
}

void NamedFolderList::addFoldersAboveOwnHome(const std::string& plainPath) {
  for (std::optional<std::string> above = text::parentByText(plainPath); above; above = text::parentByText(*above)) {
    add(Anchor::aboveOwnHome, *above);
  }
}

std::vector<PlacedAnchor> anchorsByContent(const FolderChain& chain, FolderContents& contents,
                                           std::optional<Undecided>& undone) {
  std::vector<PlacedAnchor> placed;
  for (std::size_t at = 0; at < chain.folders.size(); ++at) {
    for (const ContentAnchor& content : contentAnchors()) {
      // Level 0 is the start itself, and deepest is the highest level above it at which this
      // content still counts.
      if (at > content.deepest) continue;
      const Answer<bool> holds = contents.holds(chain.folders[at].path, content.entries, namesMatchInAnyCase(content.anchor));
      // Only the first failure is kept; a folder that could not be checked is not placed as an
      // anchor.
      if (!holds.known() && !undone) undone = Undecided{roleOfAnchor(content.anchor), chain.folders[at].path + ": " + holds.failure()};
      if (holds.value() == true) placed.push_back({content.anchor, {}, at});
    }
  }
  return placed;
}

}  // namespace start_check
