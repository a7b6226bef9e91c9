/*
 * Works out what the starting folder is to the user. Folders named by a source are first placed on
 * the start's chain, then anchors that follow from these are added, and last the names from each
 * anchor down to the start are matched against the rules, the most telling role winning. Positions
 * on the chain count upwards from the start, which is 0. Nothing is kept between calls.
 */
#include "start_check/rule_matching.h"

#include <algorithm>

#include "start_check/steam_library.h"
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

// How many of names a pattern's elements match from the first on; none when they do not. "**"
// takes every name that is left, one at least.
std::optional<std::size_t> matchedLength(const std::vector<std::string>& pattern, const std::vector<std::string>& names,
                                         bool anyCase) {
  // Names left over are no mismatch: the pattern "a" on the names a, b gives 1, and an empty
  // pattern gives 0. The caller decides whether the rest matters.
  std::size_t at = 0;
  for (const std::string& element : pattern) {
    if (element == "**") return names.size() > at ? std::optional(names.size()) : std::nullopt;
    if (at == names.size() || (element != "*" && !sameName(element, names[at], anyCase))) return std::nullopt;
    ++at;
  }
  return at;
}

std::string plainForm(std::string_view path) { return text::lexicallyNormal(path); }

bool isWildcard(std::string_view element) { return element == "*" || element == "**"; }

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

std::optional<Role> roleByRules(const FolderChain& chain, const std::vector<PlacedAnchor>& anchors) {
  std::optional<Role> found;
  for (const PlacedAnchor& anchor : anchors) {
    const std::vector<std::string> names = namesFrom(chain, anchor);
    for (const RoleRule& rule : roleRules()) {
      if (rule.anchor != anchor.anchor) continue;
      const std::optional<std::size_t> matched =
          matchedLength(elementsOf(rule.below), names, namesMatchInAnyCase(anchor.anchor));
      if (matched && *matched == names.size()) found = moreTelling(found, rule.role);
    }
  }
  return found;
}

std::optional<Role> roleOfStart(const FolderChain& chain, std::vector<PlacedAnchor> anchors, std::string_view separators) {
  std::optional<Role> role = roleByRules(chain, withDerivedAnchors(chain, std::move(anchors)));
  // Every steamapps on the path counts, as resolved and as the shell entered it.
  role = moreTelling(role, steamLibraryRole(chain.names));
  for (const std::string& name : chain.alsoKnownAs) {
    role = moreTelling(role, steamLibraryRole(text::namesSeparatedBy(name, separators)));
  }
  return role;
}

std::vector<std::string_view> fixedFoldersBelow(Anchor anchor) {
  // Collects the kinds that share this anchor's own folder, which are those derived with an empty
  // below, directly or through one another. Rules of these kinds name paths from the same folder.
  std::vector<Anchor> kinds{anchor};
  for (std::size_t next = 0; next < kinds.size(); ++next) {
    for (const DerivedAnchor& rule : derivedAnchors()) {
      if (rule.anchor == kinds[next] && rule.below.empty() &&
          std::find(kinds.begin(), kinds.end(), rule.derived) == kinds.end()) {
        kinds.push_back(rule.derived);
      }
    }
  }
  std::vector<std::string_view> folders;
  const auto add = [&](std::string_view below) {
    const std::vector<std::string> elements = elementsOf(below);
    // An empty below is the anchor's own folder, which addWithFoldersBelow adds itself, and a
    // wildcard gives no single path to look up.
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
