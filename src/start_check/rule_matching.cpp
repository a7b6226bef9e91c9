#include "start_check/rule_matching.h"

#include <algorithm>

#include "start_check/steam_library.h"
#include "start_check/verdict.h"
#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace start_check {
namespace {

bool sameName(std::string_view a, std::string_view b, bool anyCase) { return anyCase ? text::sameInAnyCase(a, b) : a == b; }

std::vector<std::string> elementsOf(std::string_view below) { return text::namesSeparatedBy(below, "/"); }

// The names from an anchor down to the start: its prefix, then the chain's names below its place.
std::vector<std::string> namesFrom(const FolderChain& chain, const PlacedAnchor& anchor) {
  std::vector<std::string> names = anchor.prefix;
  // An anchor at 2 takes the last two names: /home/ann/Games/Doom with the anchor at /home/ann
  // gives Games, Doom. The place must not exceed the number of names, or the iterator would fall
  // before the first.
  names.insert(names.end(), chain.names.end() - static_cast<std::ptrdiff_t>(anchor.at), chain.names.end());
  return names;
}

// "*" matches any name, ".*" any that begins with a dot, any other element the name it is.
bool elementMatches(std::string_view element, std::string_view name, bool anyCase) {
  if (element == "*") return true;
  if (element == ".*") return name.size() > 1 && name.starts_with('.');
  return sameName(element, name, anyCase);
}

// How many of names a pattern's elements match from the first on; none when they do not. "**"
// takes every name that is left, one at least.
std::optional<std::size_t> matchedLength(const std::vector<std::string>& pattern, const std::vector<std::string>& names,
                                         bool anyCase) {
  std::size_t at = 0;
  for (const std::string& element : pattern) {
    if (element == "**") return names.size() > at ? std::optional(names.size()) : std::nullopt;
    if (at == names.size() || !elementMatches(element, names[at], anyCase)) return std::nullopt;
    ++at;
  }
  return at;
}

std::string plainForm(std::string_view path) { return text::lexicallyNormal(path); }

bool isWildcard(std::string_view element) { return element == "*" || element == "**" || element == ".*"; }

}  // namespace

std::vector<ChainText> textsOfChain(const FolderChain& chain) {
  std::vector<ChainText> texts;
  for (std::size_t at = 0; at < chain.folders.size(); ++at) texts.push_back({plainForm(chain.folders[at].path), at});
  for (const std::string& name : chain.alsoKnownAs) {
    std::optional<std::string> text = name;
    // The text loses one name for each step up the chain, so /mnt/g/Doom is paired with 0 and
    // /mnt/g with 1. The walk ends when either runs out.
    for (std::size_t at = 0; text && at < chain.folders.size(); ++at, text = text::parentByText(*text)) {
      texts.push_back({plainForm(*text), at});
    }
  }
  return texts;
}

std::optional<Role> moreTelling(std::optional<Role> a, std::optional<Role> b) {
  if (!a) return b;
  if (!b) return a;
  // Relies on the order of the enumerators: home stands before aboveHome, so of these two home is
  // kept.
  return *a < *b ? a : b;
}

std::vector<PlacedAnchor> placeOnChain(const FolderChain& chain, const std::vector<NamedFolder>& named) {
  const std::vector<ChainText> byText = textsOfChain(chain);
  std::vector<PlacedAnchor> placed;
  for (const NamedFolder& folder : named) {
    const auto add = [&](std::size_t at) {
      PlacedAnchor anchor{folder.anchor, elementsOf(folder.below), at};
      // The same place can be found by identity and by several texts, but is listed once.
      if (std::find(placed.begin(), placed.end(), anchor) == placed.end()) placed.push_back(std::move(anchor));
    };
    // Without the check of folder.identity, a folder with no identity would equal each chain
    // folder that has none, as two empty optionals compare equal.
    for (std::size_t at = 0; folder.identity && at < chain.folders.size(); ++at) {
      if (chain.folders[at].identity == folder.identity) add(at);
    }
    // A folder on the chain whose identity is unknown, or one named without it, by its text.
    const std::string text = plainForm(folder.path);
    for (const ChainText& known : byText) {
      // Where both identities are known they alone decide, so equal texts do not join two
      // different folders.
      if (known.text == text && (!folder.identity || !chain.folders[known.at].identity)) add(known.at);
    }
  }
  return placed;
}

std::vector<PlacedAnchor> withDerivedAnchors(const FolderChain& chain, std::vector<PlacedAnchor> anchors) {
  // The list is also the queue: anchors added below are visited in turn, so derivations of
  // derivations are found. It ends even if rules lead in a circle, because prefixes and places
  // never grow and duplicates are not added.
  for (std::size_t next = 0; next < anchors.size(); ++next) {
    const PlacedAnchor anchor = anchors[next];  // copied: the list grows
    const std::vector<std::string> names = namesFrom(chain, anchor);
    for (const DerivedAnchor& rule : derivedAnchors()) {
      if (rule.anchor != anchor.anchor) continue;
      const std::optional<std::size_t> matched =
          matchedLength(elementsOf(rule.below), names, namesMatchInAnyCase(anchor.anchor));
      if (!matched) continue;
      // The derived anchor lies at the matched names: still within the prefix, or on the chain above the start.
      PlacedAnchor derived{rule.derived, {}, anchor.at};
      // With a prefix of two names and the place 3, one matched name leaves the second as prefix,
      // still at 3. Three matched names use up the prefix and move one folder down, to 2. No more
      // names can match than prefix and place hold together, so the place cannot fall below 0.
      if (*matched < anchor.prefix.size()) {
        derived.prefix.assign(anchor.prefix.begin() + static_cast<std::ptrdiff_t>(*matched), anchor.prefix.end());
      } else {
        derived.at -= *matched - anchor.prefix.size();
      }
      if (std::find(anchors.begin(), anchors.end(), derived) == anchors.end()) anchors.push_back(std::move(derived));
    }
  }
  return anchors;
}

namespace {

// The level (folders above the start) of the folder at matched names from an anchor.
std::size_t levelOf(const PlacedAnchor& anchor, std::size_t matched) { return anchor.at + anchor.prefix.size() - matched; }

// What the rules find on the chain before any area is opened.
struct RuleFindings {
  std::optional<Role> role;
  // Each area's role and its folder's level, the levels of the game folders the start lies in,
  // and (as a folder of role home) those of the caller's homes and profiles.
  struct Place {
    Reach reach;
    Role role;
    std::size_t level;
  };
  std::vector<Place> places;
  bool any(Reach reach, std::size_t level, bool below) const {
    return std::any_of(places.begin(), places.end(), [&](const Place& place) {
      return place.reach == reach && (below ? place.level < level : place.level == level);
    });
  }
};

std::optional<std::size_t> prefixMatched(std::string_view below, const std::vector<std::string>& names, Anchor anchor) {
  return matchedLength(elementsOf(below), names, namesMatchInAnyCase(anchor));
}

// Whether a game folder at level from an anchor of this kind counts: where a condition names
// the kind, only at or below an anchor of the kind it names.
bool gameFolderCounts(const std::vector<PlacedAnchor>& anchors, Anchor kind, std::size_t level) {
  for (const GameFolderCondition& condition : gameFolderConditions()) {
    if (condition.anchor != kind) continue;
    return std::any_of(anchors.begin(), anchors.end(), [&](const PlacedAnchor& anchor) {
      return anchor.anchor == condition.onlyBelow && levelOf(anchor, anchor.prefix.size()) >= level;
    });
  }
  return true;
}

void matchRules(const FolderChain& chain, const std::vector<PlacedAnchor>& anchors, RuleFindings& found) {
  for (const PlacedAnchor& anchor : anchors) {
    const std::vector<std::string> names = namesFrom(chain, anchor);
    if ((anchor.anchor == Anchor::ownHome || anchor.anchor == Anchor::ownProfile) && anchor.prefix.empty()) {
      found.places.push_back({Reach::folder, Role::home, anchor.at});
    }
    for (const RoleRule& rule : roleRules()) {
      if (rule.anchor != anchor.anchor) continue;
      const std::optional<std::size_t> matched = prefixMatched(rule.below, names, anchor.anchor);
      if (!matched) continue;
      const std::size_t level = levelOf(anchor, *matched);
      if (rule.reach == Reach::folder) {
        if (*matched == names.size()) found.role = moreTelling(found.role, rule.role);
      } else if (rule.reach == Reach::area || gameFolderCounts(anchors, anchor.anchor, level)) {
        found.places.push_back({rule.reach, rule.role, level});
      }
    }
  }
}

// A spelling of the start: its names top first, and the text of the folder at each.
struct Spelling {
  std::vector<std::string> names;
  std::vector<std::string> folders;  // folders[i] is the folder names[i] names
  bool isChain = false;
};

Spelling spellingOf(const std::string& text, std::string_view separators) {
  Spelling spelling{text::namesSeparatedBy(text, separators), {}, false};
  spelling.folders.resize(spelling.names.size());
  std::optional<std::string> folder = text;
  for (std::size_t i = spelling.names.size(); i-- > 0 && folder; folder = text::parentByText(*folder)) spelling.folders[i] = *folder;
  return spelling;
}

constexpr Entry kCommonEntry[] = {{kCommonName, EntryKind::folder}};

// The level a folder of the chain has by its identity; none when it is on no folder of it.
std::optional<std::size_t> levelByIdentity(const FolderChain& chain, const std::optional<FolderIdentity>& identity) {
  for (std::size_t at = 0; identity && at < chain.folders.size(); ++at) {
    if (chain.folders[at].identity == identity) return at;
  }
  return std::nullopt;
}

// The nearest steamapps of a spelling that holds common, as an anchor: by the spelling's text,
// or where the folders' identities are known, by identity alone. On another name than the
// chain's, the names below it are the spelling's own, from the start up.
std::optional<PlacedAnchor> steamappsOfLibraryIn(const FolderChain& chain, const Spelling& spelling,
                                                 const FolderLookups& lookups, std::optional<Undecided>& undone) {
  const auto isLibrary = [&](std::size_t i) {
    const Answer<bool> holds = lookups.contents->holds(spelling.folders[i], kCommonEntry, true);
    if (!holds.known() && !undone) undone = Undecided{Role::steamapps, spelling.folders[i] + ": " + holds.failure()};
    return holds.value() != false;  // one that cannot be told is taken for a library
  };
  const std::optional<std::size_t> at = nearestLibrary(spelling.names, isLibrary);
  if (!at) return std::nullopt;
  const Anchor kind = lookups.libraryAnchor;
  if (spelling.isChain) return PlacedAnchor{kind, {}, spelling.names.size() - 1 - *at};
  const std::string& steamapps = spelling.folders[*at];
  if (lookups.identifier) {
    if (const std::optional<FolderIdentity> identity = lookups.identifier->identify(steamapps)) {
      if (const std::optional<std::size_t> level = levelByIdentity(chain, identity)) return PlacedAnchor{kind, {}, *level};
      const std::optional<FolderIdentity> common = lookups.identifier->identify(text::joinedPath(steamapps, kCommonName));
      if (const std::optional<std::size_t> level = levelByIdentity(chain, common)) {
        return PlacedAnchor{kind, {std::string(kCommonName)}, *level};
      }
      return std::nullopt;  // the start does not lie below it: the spelling passes through a link
    }
  }
  return PlacedAnchor{kind, {spelling.names.begin() + static_cast<std::ptrdiff_t>(*at) + 1, spelling.names.end()}, 0};
}

void placeSteamLibraries(const FolderChain& chain, std::string_view separators, const FolderLookups& lookups,
                         std::vector<PlacedAnchor>& anchors, std::optional<Undecided>& undone) {
  if (!lookups.contents) return;
  for (std::size_t spelled = 0; spelled <= chain.alsoKnownAs.size(); ++spelled) {
    Spelling spelling = spellingOf(spelled ? chain.alsoKnownAs[spelled - 1] : chain.folders[0].path, separators);
    spelling.isChain = spelled == 0;
    std::optional<PlacedAnchor> steamapps = steamappsOfLibraryIn(chain, spelling, lookups, undone);
    if (steamapps && std::find(anchors.begin(), anchors.end(), *steamapps) == anchors.end()) {
      anchors.push_back(std::move(*steamapps));
    }
  }
}

// The folder the player knows an area by: below the caller's home, from "~".
std::string shownFolder(const FolderChain& chain, const std::vector<PlacedAnchor>& anchors, std::size_t level) {
  if (level >= chain.folders.size()) return {};
  const std::string& path = chain.folders[level].path;
  for (const PlacedAnchor& anchor : anchors) {
    if (anchor.anchor != Anchor::ownHome || !anchor.prefix.empty() || anchor.at < level) continue;
    const std::string& home = chain.folders[anchor.at].path;
    if (!path.starts_with(home) || path.size() <= home.size() || path[home.size()] != '/') continue;
    std::string shown(1, '~');
    shown.append(std::string_view(path).substr(home.size()));
    return shown;
  }
  return path;
}

}  // namespace

std::optional<Finding> findingOfStart(const FolderChain& chain, std::vector<PlacedAnchor> anchors,
                                      std::string_view separators, const FolderLookups& lookups,
                                      std::optional<Undecided>& undone) {
  anchors = withDerivedAnchors(chain, std::move(anchors));
  placeSteamLibraries(chain, separators, lookups, anchors, undone);
  RuleFindings found;
  matchRules(chain, anchors, found);
  // A folder a row names is told as what it is; one inside an area only, as the area.
  if (found.role) return Finding{*found.role, {}};
  const RuleFindings::Place* told = nullptr;
  for (const RuleFindings::Place& area : found.places) {
    // A game folder inside the area opens it; the caller's own home is no other user's.
    if (area.reach != Reach::area || found.any(Reach::gameFolder, area.level, true)) continue;
    if (area.role == Role::insideOtherHome && found.any(Reach::folder, area.level, false)) continue;
    if (!told || area.role < told->role) told = &area;
  }
  if (!told) return std::nullopt;
  return Finding{told->role, namesItsFolder(told->role) ? shownFolder(chain, anchors, told->level) : std::string()};
}

std::vector<std::string_view> fixedFoldersBelow(Anchor anchor) {
  std::vector<Anchor> kinds{anchor};
  for (std::size_t next = 0; next < kinds.size(); ++next) {
    for (const DerivedAnchor& rule : derivedAnchors()) {
      if (rule.anchor == kinds[next] && *rule.below == '\0' &&
          std::find(kinds.begin(), kinds.end(), rule.derived) == kinds.end()) {
        kinds.push_back(rule.derived);
      }
    }
  }
  std::vector<std::string_view> folders;
  const auto add = [&](std::string_view below) {
    const std::vector<std::string> elements = elementsOf(below);
    if (below.empty() || std::any_of(elements.begin(), elements.end(), isWildcard)) return;
    if (std::find(folders.begin(), folders.end(), below) == folders.end()) folders.push_back(below);
  };
  for (const Anchor kind : kinds) {
    for (const RoleRule& rule : roleRules()) {
      if (rule.anchor == kind) add(rule.below);
    }
    for (const DerivedAnchor& rule : derivedAnchors()) {
      if (rule.anchor == kind) add(rule.below);
    }
  }
  return folders;
}

}  // namespace start_check
