#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "start_check/folder_chain.h"
#include "start_check/folder_lookups.h"
#include "start_check/folder_rules.h"
#include "start_check/role.h"
#include "start_check/verdict.h"

namespace start_check {

// A folder a source names: the anchor's own folder (below empty) or the folder at below from it.
struct NamedFolder {
  Anchor anchor;
  std::string below;
  std::string path;
  std::optional<FolderIdentity> identity;
};

// An anchor that lies on the chain: the folder at chain.folders[at] lies at prefix from it.
struct PlacedAnchor {
  Anchor anchor;
  std::vector<std::string> prefix;
  std::size_t at;
  bool operator==(const PlacedAnchor&) const = default;
};

// Where on the chain the named folders lie: by identity, or where either identity is unknown,
// by their paths' texts in plain form (the chain's own, and the start's other names and the
// folders above them by text).
std::vector<PlacedAnchor> placeOnChain(const FolderChain& chain, const std::vector<NamedFolder>& named);

// A text a folder of the chain is known by: its own path, or one of the start's other names
// and the folders above those by text.
struct ChainText {
  std::string text;  // in plain form
  std::size_t at;
};
std::vector<ChainText> textsOfChain(const FolderChain& chain);

// The anchors with every anchor derived from them, each once.
std::vector<PlacedAnchor> withDerivedAnchors(const FolderChain& chain, std::vector<PlacedAnchor> anchors);

// What the rules find of the start: the most telling role, and for an area's role the folder
// the player knows it by ("~/.config"); where is empty for any other role.
struct Finding {
  Role role;
  std::string where;
  bool operator==(const Finding&) const = default;
};

// What a look into the start's folders needs: what they hold and what they are known by. Under
// Wine the Windows program's own system leaves both to the Linux host, which has the same folders.
struct FolderLookups {
  FolderContents* contents = nullptr;
  FolderIdentifier* identifier = nullptr;
  // What a Steam library's steamapps is placed as: where another source judges what a library
  // is (the Linux host under Wine), an anchor whose rows give only the games it holds, so that
  // they open the areas this source knows (Steam's own folder).
  Anchor libraryAnchor = Anchor::steamappsOfLibrary;
};

// The most telling finding of the start from the anchors on its chain, those derived from them,
// the areas it lies in that no game folder inside them opens, and the Steam library it lies in
// (judged by the nearest steamapps above it that holds common, on its path as resolved and on
// its other names split at separators); none when nothing names it. A look-up that cannot be
// carried out is kept in undone.
std::optional<Finding> findingOfStart(const FolderChain& chain, std::vector<PlacedAnchor> anchors,
                                      std::string_view separators, const FolderLookups& lookups,
                                      std::optional<Undecided>& undone);

// The folders the rules name below an anchor of that kind (and of the kinds derived from it
// where it is) without a wildcard, such as "Documents" and ".steam/steam": a source looks each
// up by its own path, so that a link there counts as the folder it leads to.
std::vector<std::string_view> fixedFoldersBelow(Anchor anchor);

// The earlier role, which says best what a folder is; either may be none.
std::optional<Role> moreTelling(std::optional<Role> a, std::optional<Role> b);

}  // namespace start_check
