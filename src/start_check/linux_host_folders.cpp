#include "start_check/linux_host_folders.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "start_check/password_file.h"
#include "start_check/rule_matching.h"
#include "start_check/steam_library.h"
#include "start_check/user_dirs.h"
#include "text/lexical_path.h"
#include "text/path_names.h"
#include "text/text_lines.h"

namespace start_check {
namespace {

// What the sources give, and the first check that could not be carried out.
class Findings {
 public:
  explicit Findings(LinuxHost& host) : host_(host) {}

  LinuxHost& host() { return host_; }

  void name(Anchor anchor, std::string path, std::string below = {}) {
    if (!seen_.insert(std::to_string(static_cast<int>(anchor)) + '\n' + below + '\n' + path).second) return;
    std::optional<FolderIdentity> identity = host_.identifyNear(path);
    named_.push_back({anchor, std::move(below), std::move(path), std::move(identity)});
  }
  void name(NamedFolder folder) {
    if (seen_.insert(std::to_string(static_cast<int>(folder.anchor)) + '\n' + folder.below + '\n' + folder.path).second) {
      named_.push_back(std::move(folder));
    }
  }
  // The anchor's folder and each one the rules name below it, each looked up by its own path.
  void nameWithFoldersBelow(Anchor anchor, const std::string& path) {
    name(anchor, path);
    for (const std::string_view below : fixedFoldersBelow(anchor)) name(anchor, text::joinedPath(path, below), std::string(below));
  }
  // The text of a file a check needs; nothing when there is none, and a check left undone when
  // it cannot be read. Settings the caller may not read (another user's) name none of its folders.
  std::optional<std::string> fileText(const std::string& path, Role question, bool settings = false) {
    Answer<std::string> text = host_.fileText(path);
    if (!text.known() && !(settings && text.denied())) leaveUndone(question, path + ": " + text.failure());
    return text.value();
  }
  void leaveUndone(Role question, std::string reason) {
    if (!undone_) undone_ = Undecided{question, std::move(reason)};
  }
  const std::vector<NamedFolder>& named() const { return named_; }
  const std::optional<Undecided>& undone() const { return undone_; }

 private:
  LinuxHost& host_;
  std::vector<NamedFolder> named_;
  std::unordered_set<std::string> seen_;
  std::optional<Undecided> undone_;
};

std::string plain(std::string_view path) { return text::lexicallyNormal(path); }

// The folders the system keeps for itself, and the root of a file system mounted at the start.
// A folder bound directly into "/" under a name the system never gives its own is a game folder
// handed into a container, not one of the system's.
void nameSystemFolders(Findings& findings, const FolderChain& chain) {
  const Answer<StartMount> mount = findings.host().startMount();
  if (!mount.known()) findings.leaveUndone(Role::mountRoot, mount.failure());
  const StartMount at = mount.value().value_or(StartMount::none);
  if (at == StartMount::fileSystemRoot) findings.name({Anchor::mountRoot, "", chain.folders[0].path, chain.folders[0].identity});
  const bool handedIn = at == StartMount::boundFolder && !chain.names.empty() && chain.folders.size() == 2 &&
                        !isSystemFolderNameInRoot(chain.names.back());
  for (const HostFolder& folder : linuxSystemFolders()) {
    if (handedIn && folder.anchor == Anchor::systemParent && folder.path == "/") continue;
    findings.name(folder.anchor, std::string(folder.path));
  }
}

struct Homes {
  std::vector<std::string> own;     // the caller's, from every source
  std::vector<std::string> others;  // every other user's the password file lists
};

void addOnce(std::vector<std::string>& homes, std::unordered_set<std::string>& seen, std::string home) {
  if (seen.insert(home).second) homes.push_back(std::move(home));
}

// The password file read as the text it is (the name services of another system's C library
// cannot be loaded safely), and HOME for the caller: a container started with a bare user id
// lists no home for it. Started with sudo, the player is the user who typed it.
Homes listedHomes(Findings& findings) {
  Homes homes;
  const Answer<std::uint32_t> caller = findings.host().userId();
  if (!caller.known()) findings.leaveUndone(Role::home, "the user it runs as: " + caller.failure());
  std::optional<std::uint32_t> player;
  if (caller.value() == 0u) {
    if (const std::optional<std::string> sudo = findings.host().environment("SUDO_UID")) player = text::numberIn<std::uint32_t>(*sudo);
  }
  std::unordered_set<std::string> own, others;
  const std::vector<PasswordHome> entries = homesInPasswordFile(findings.fileText("/etc/passwd", Role::otherHome).value_or(""));
  for (const PasswordHome& entry : entries) {
    const bool isOwn = entry.uid && (entry.uid == caller.value() || entry.uid == player);
    if (isOwn) addOnce(homes.own, own, entry.home);
  }
  const std::optional<std::string> variable = findings.host().environment("HOME");
  if (variable && variable->starts_with('/')) addOnce(homes.own, own, *variable);
  for (const PasswordHome& entry : entries) {
    if (!own.contains(entry.home)) addOnce(homes.others, others, entry.home);
  }
  return homes;
}

void nameUserDirs(Findings& findings, const std::string& home, std::string_view userDirsText) {
  for (std::string& folder : userFoldersIn(userDirsText, home)) findings.name(Anchor::personalFolder, std::move(folder));
}

std::optional<std::string> absoluteVariable(Findings& findings, const char* name) {
  std::optional<std::string> value = findings.host().environment(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  return value;
}

// The caller's homes with what they hold and every folder above them, by name and on disk, and
// the folders the caller's environment names for settings, data, caches and Wine.
void nameOwnFolders(Findings& findings, const Homes& homes) {
  const std::optional<std::string> configHome = absoluteVariable(findings, "XDG_CONFIG_HOME");
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    if (std::optional<std::string> folder = absoluteVariable(findings, variable)) findings.name(Anchor::applicationDataFolder, *folder);
  }
  if (std::optional<std::string> prefix = absoluteVariable(findings, "WINEPREFIX")) findings.name(Anchor::winePrefix, *prefix);
  for (const std::string& home : homes.own) {
    findings.nameWithFoldersBelow(Anchor::ownHome, home);
    nameUserDirs(findings, home, findings.fileText(text::joinedPath(home, ".config/user-dirs.dirs"), Role::personalFolder, true).value_or(""));
    if (configHome) nameUserDirs(findings, home, findings.fileText(text::joinedPath(*configHome, "user-dirs.dirs"), Role::personalFolder, true).value_or(""));
    for (std::optional<std::string> above = parentByText(plain(home)); above; above = parentByText(*above)) {
      findings.name(Anchor::aboveOwnHome, *above);
    }
    for (ChainFolder& above : findings.host().foldersAbove(home)) {
      findings.name({Anchor::aboveOwnHome, "", std::move(above.path), std::move(above.identity)});
    }
  }
}

// The system's own users have homes among its folders ("/var/lib/colord", "/usr/games",
// "/nonexistent"): the folders that hold those are refused as what they are, not as folders of
// homes. A person's home lies elsewhere ("/home", "/srv/homes", "/mnt/data/users").
bool isAPersonsHome(std::string_view home) {
  const std::vector<std::string> names = text::namesSeparatedBy(home, "/");
  if (names.size() < 2) return false;
  constexpr std::string_view kSystemsOwn[] = {"bin",   "boot",   "dev", "efi", "etc", "lib",  "lib32",
                                              "lib64", "libx32", "proc", "run", "sbin", "sys", "usr", "var"};
  return std::find(std::begin(kSystemsOwn), std::end(kSystemsOwn), names[0]) == std::end(kSystemsOwn);
}

// Other users' homes are compared by their texts, their parents' links resolved, so that
// thousands of them cost no look-up each and none waits on a share: whether the start is one,
// lies in one, holds them all or lies above one. The folders of a home the start lies in are
// looked up as the caller's are.
struct OtherHomes {
  std::vector<PlacedAnchor> placed;
  std::optional<Role> role;
};

OtherHomes judgeOtherHomes(Findings& findings, const FolderChain& chain, const std::vector<std::string>& homes) {
  std::unordered_map<std::string, std::size_t> onChain;
  for (std::size_t at = 0; at < chain.folders.size(); ++at) onChain.emplace(plain(chain.folders[at].path), at);
  for (const std::string& name : chain.alsoKnownAs) {
    std::optional<std::string> text = plain(name);
    for (std::size_t at = 0; text && at < chain.folders.size(); ++at, text = parentByText(*text)) onChain.emplace(*text, at);
  }
  std::vector<std::string> startTexts{plain(chain.folders[0].path)};
  for (const std::string& name : chain.alsoKnownAs) startTexts.push_back(plain(name));
  std::unordered_map<std::string, std::optional<std::string>> resolvedParents;
  OtherHomes judged;
  for (const std::string& home : homes) {
    const std::string lexical = plain(home);
    const std::optional<std::string> parent = parentByText(lexical);
    if (!parent) continue;  // "/" is refused as what it is
    const bool aPersons = isAPersonsHome(lexical);
    auto [cached, fresh] = resolvedParents.try_emplace(*parent);
    if (fresh) cached->second = findings.host().resolvedNear(*parent);
    std::vector<std::string> texts{lexical};
    if (cached->second) texts.push_back(text::joinedPath(*cached->second, lexical.substr(lexical.rfind('/') + 1)));
    for (const std::string& text : texts) {
      if (const auto found = onChain.find(text); found != onChain.end()) judged.placed.push_back({Anchor::otherHome, {}, found->second});
      for (const std::string& start : startTexts) {
        const std::optional<std::string> textParent = parentByText(text);
        if (!aPersons) continue;
        if (textParent == start) judged.role = moreTelling(judged.role, Role::userProfiles);
        if (start != "/" && text.size() > start.size() + 1 && text.starts_with(start + '/')) {
          judged.role = moreTelling(judged.role, Role::aboveHomes);
        }
      }
    }
  }
  return judged;
}

// The folders a home the start lies in holds, looked up as the caller's are.
void nameFoldersOfOtherHomes(Findings& findings, const FolderChain& chain, const std::vector<PlacedAnchor>& placed) {
  for (const PlacedAnchor& home : placed) {
    const std::string& path = chain.folders[home.at].path;
    findings.nameWithFoldersBelow(Anchor::otherHome, path);
    nameUserDirs(findings, path, findings.fileText(text::joinedPath(path, ".config/user-dirs.dirs"), Role::personalFolder, true).value_or(""));
  }
}

// The folders of the chain that are anchors by what they hold: a Steam library, a Wine prefix.
std::vector<PlacedAnchor> anchorsByContent(Findings& findings, const FolderChain& chain) {
  std::vector<PlacedAnchor> placed;
  for (std::size_t at = 0; at < chain.folders.size(); ++at) {
    for (const ContentAnchor& content : contentAnchors()) {
      const Answer<bool> holds = findings.host().holds(chain.folders[at].path, content.entries, namesMatchInAnyCase(content.anchor));
      if (!holds.known()) findings.leaveUndone(roleOfAnchor(content.anchor), chain.folders[at].path + ": " + holds.failure());
      if (holds.value() == true) placed.push_back({content.anchor, {}, at});
    }
  }
  return placed;
}

// Every steamapps on the start's path counts, by the names as resolved and as the shell entered them.
std::optional<Role> steamPathRole(const FolderChain& chain) {
  std::optional<Role> role = steamLibraryRole(chain.names);
  for (const std::string& name : chain.alsoKnownAs) role = moreTelling(role, steamLibraryRole(text::namesSeparatedBy(name, "/")));
  return role;
}

}  // namespace

Verdict linuxHostVerdict(LinuxHost& host) {
  const Answer<FolderChain> started = host.startChain();
  if (!started.value()) return Undecided{Role::osFolder, started.known() ? "it cannot be found" : started.failure()};
  const FolderChain& chain = *started.value();
  Findings findings(host);
  nameSystemFolders(findings, chain);
  const Homes homes = listedHomes(findings);
  nameOwnFolders(findings, homes);
  OtherHomes others = judgeOtherHomes(findings, chain, homes.others);
  nameFoldersOfOtherHomes(findings, chain, others.placed);
  std::vector<PlacedAnchor> placed = placeOnChain(chain, findings.named());
  placed.insert(placed.end(), others.placed.begin(), others.placed.end());
  for (PlacedAnchor& anchor : anchorsByContent(findings, chain)) placed.push_back(std::move(anchor));
  std::optional<Role> role = roleByRules(chain, withDerivedAnchors(chain, std::move(placed)));
  role = moreTelling(moreTelling(role, others.role), steamPathRole(chain));
  if (role) return *role;
  if (findings.undone()) return *findings.undone();
  return {};
}

}  // namespace start_check
