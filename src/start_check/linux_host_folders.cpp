#include "start_check/linux_host_folders.h"

#include <algorithm>
#include <span>

#include "start_check/homes_by_owner.h"
#include "start_check/password_file.h"
#include "start_check/rule_matching.h"
#include "start_check/user_dirs.h"
#include "text/lexical_path.h"
#include "text/path_names.h"
#include "text/text_lines.h"

namespace start_check {
namespace {

// What the sources give, and the first check that could not be carried out.
class Findings {
 public:
  explicit Findings(LinuxHost& host) : host_(host), named_(host) {}

  LinuxHost& host() { return host_; }
  NamedFolderList& named() { return named_; }
  // The text of a file a check needs; nothing when there is none, and a check left undone when
  // it cannot be read. Settings the caller may not read (another user's) name none of its folders.
  std::optional<std::string> fileText(const std::string& path, Role question, bool settings = false) {
    Answer<std::string> text = host_.fileText(path);
    if (!text.known() && !(settings && text.denied())) leaveUndone(question, path + ": " + text.failure());
    return std::move(text).value();
  }
  void leaveUndone(Role question, std::string reason) {
    if (!undone_) undone_ = Undecided{question, std::move(reason)};
  }
  std::optional<Undecided>& undone() { return undone_; }

 private:
  LinuxHost& host_;
  NamedFolderList named_;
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
  if (at == StartMount::fileSystemRoot) findings.named().add({Anchor::mountRoot, "", chain.folders[0].path, chain.folders[0].identity});
  const bool handedIn = at == StartMount::boundFolder && !chain.names.empty() && chain.folders.size() == 2 &&
                        !isSystemFolderNameInRoot(chain.names.back());
  for (const HostFolder& folder : linuxSystemFolders()) {
    if (handedIn && folder.anchor == Anchor::systemParent && std::string_view(folder.path) == "/") continue;
    findings.named().add(folder.anchor, std::string(folder.path));
  }
}

// The homes by whose they are, and the texts they are parts of: made in place and never moved,
// since a move would leave the parts of a short text behind.
struct Homes {
  explicit Homes(Findings& findings);
  Homes(const Homes&) = delete;
  Homes& operator=(const Homes&) = delete;

  std::string passwordFile;
  std::optional<std::string> variable;  // HOME
  HomesByOwner byOwner;
};

// The players behind root, by user id or name: who typed sudo or pkexec (SUDO_UID, PKEXEC_UID),
// doas (DOAS_USER), or logged in before su (the login uid, which "su -" leaves).
std::vector<std::string> playersBehindRoot(Findings& findings) {
  std::vector<std::string> players;
  for (const char* variable : {"SUDO_UID", "PKEXEC_UID", "DOAS_USER"}) {
    if (std::optional<std::string> value = findings.host().environment(variable)) players.push_back(std::move(*value));
  }
  const std::string login = findings.fileText("/proc/self/loginuid", Role::home).value_or("");
  const std::string uid = login.substr(0, login.find_first_of(" \n"));
  if (uid != "4294967295") players.push_back(uid);  // the kernel's "no one logged in"
  return players;
}

bool isAPlayer(const std::vector<std::string>& players, const PasswordHome& entry) {
  const std::string uid = entry.uid ? std::to_string(*entry.uid) : std::string();
  return std::any_of(players.begin(), players.end(), [&](const std::string& player) {
    return !player.empty() && (player == entry.user || player == uid);
  });
}

// The password file read as the text it is (the name services of another system's C library
// cannot be loaded safely), and HOME for the caller: a container started with a bare user id
// lists no home for it. Started as root by a player, the player is the caller too.
Homes::Homes(Findings& findings) {
  const Answer<std::uint32_t> caller = findings.host().userId();
  if (!caller.known()) findings.leaveUndone(Role::home, "the user it runs as: " + caller.failure());
  const std::vector<std::string> players = caller.value() == 0u ? playersBehindRoot(findings) : std::vector<std::string>();
  passwordFile = findings.fileText("/etc/passwd", Role::otherHome).value_or("");
  std::vector<ListedHome> listed;
  {
    const std::vector<PasswordHome> entries = homesInPasswordFile(passwordFile);
    listed.reserve(entries.size());
    for (const PasswordHome& entry : entries) {
      listed.push_back({entry.home, (entry.uid && entry.uid == caller.value()) || isAPlayer(players, entry)});
    }
  }  // 100,000 users' entries are megabytes
  variable = findings.host().environment("HOME");
  if (variable && !variable->starts_with('/')) variable.reset();
  byOwner = homesByOwner(listed, variable);
}

void nameUserDirs(Findings& findings, const std::string& home, std::string_view userDirsText) {
  for (std::string& folder : userFoldersIn(userDirsText, home)) findings.named().add(Anchor::personalFolder, std::move(folder));
}

std::optional<std::string> absoluteVariable(Findings& findings, const char* name) {
  std::optional<std::string> value = findings.host().environment(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  return value;
}

// The folders PATH names, by its absolute entries: a sweep there would take every program
// without an extension. "/" is refused as what it is, not as an area.
void nameProgramsOnPath(Findings& findings) {
  const std::optional<std::string> path = findings.host().environment("PATH");
  if (!path) return;
  for (const std::string& entry : text::namesSeparatedBy(*path, ":")) {
    if (entry.starts_with('/') && plain(entry) != "/") findings.named().add(Anchor::programsOnPath, entry);
  }
}

// The caller's homes with what they hold and every folder above them, by name and on disk, and
// the folders the caller's environment names for settings, data, caches and Wine.
void nameInstalledPrograms(Findings& findings) {
  for (std::string& folder : findings.host().installedPrograms()) {
    findings.named().add({Anchor::installedProgram, "", std::move(folder), std::nullopt});
  }
}

void nameOwnFolders(Findings& findings, const Homes& homes) {
  const std::optional<std::string> configHome = absoluteVariable(findings, "XDG_CONFIG_HOME");
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    if (std::optional<std::string> folder = absoluteVariable(findings, variable)) findings.named().add(Anchor::applicationDataFolder, *folder);
  }
  if (std::optional<std::string> prefix = absoluteVariable(findings, "WINEPREFIX")) findings.named().add(Anchor::winePrefix, *prefix);
  for (const std::string_view view : homes.byOwner.own) {
    const std::string home(view);
    findings.named().addOwnHome(Anchor::ownHome, home, plain(home));
    nameUserDirs(findings, home, findings.fileText(text::joinedPath(home, ".config/user-dirs.dirs"), Role::personalFolder, true).value_or(""));
    if (configHome) nameUserDirs(findings, home, findings.fileText(text::joinedPath(*configHome, "user-dirs.dirs"), Role::personalFolder, true).value_or(""));
    for (ChainFolder& above : findings.host().foldersAbove(home)) {
      findings.named().add({Anchor::aboveOwnHome, "", std::move(above.path), std::move(above.identity)});
    }
  }
}

// The system's own users have homes among its folders ("/var/lib/colord", "/usr/games",
// "/nonexistent"): the folders that hold those are refused as what they are, not as folders of
// homes. A person's home lies elsewhere ("/home", "/srv/homes", "/mnt/data/users").
bool isAPersonsHome(std::string_view home) {
  const std::size_t first = home.find_first_not_of('/');
  if (first == std::string_view::npos) return false;
  const std::size_t end = std::min(home.find('/', first), home.size());
  if (home.find_first_not_of('/', end) == std::string_view::npos) return false;  // one name only
  return !holdsOnlySystemsOwnHomes(home.substr(first, end - first));
}

// Other users' homes are compared by their texts, their parents' links resolved, so that
// thousands of them cost no look-up each and none waits on a share: whether the start is one,
// lies in one, holds them all or lies above one. The folders of a home the start lies in are
// looked up as the caller's are. A home costs no more than putting its text in plain form:
// 100,000 of them are judged before a player notices.
struct OtherHomes {
  std::vector<PlacedAnchor> placed;
  std::optional<Role> role;
};

// What a home's text, in plain form and below the folder parent, tells of the start.
void judgeHomeText(OtherHomes& judged, std::string_view text, std::string_view parent, bool aPersons,
                   const std::vector<ChainText>& onChain, const std::vector<std::string>& startTexts) {
  for (const ChainText& known : onChain) {
    if (known.text == text) judged.placed.push_back({Anchor::otherHome, {}, known.at});
  }
  if (!aPersons) return;
  for (const std::string& start : startTexts) {
    if (parent == start) judged.role = moreTelling(judged.role, Role::userProfiles);
    if (start != "/" && text.size() > start.size() + 1 && text.starts_with(start) && text[start.size()] == '/') {
      judged.role = moreTelling(judged.role, Role::aboveHomes);
    }
  }
}

// A home's text in plain form, and where the folder it lies in ends in that text.
struct HomeText {
  std::string text;
  std::size_t parentLength;
  std::string_view parent() const { return std::string_view(text).substr(0, parentLength); }
  std::string_view name() const { return std::string_view(text).substr(std::min(parentLength + 1, text.size())); }
};

// The homes by the folders they lie in, those of one folder together.
std::vector<HomeText> homesByFolder(const std::vector<std::string_view>& homes) {
  std::vector<HomeText> texts;
  texts.reserve(homes.size());
  for (const std::string_view home : homes) {
    std::string text = plain(home);
    const std::optional<std::string_view> parent = text::parentTextOf(text);
    if (!parent) continue;  // "/" is refused as what it is
    const std::size_t parentLength = parent->size();
    texts.push_back({std::move(text), parentLength});
  }
  std::stable_sort(texts.begin(), texts.end(), [](const HomeText& a, const HomeText& b) { return a.parent() < b.parent(); });
  return texts;
}

// Each folder homes lie in is resolved once, and the homes in it that are links themselves
// ("/home/bob" leading to "/data/bob") are resolved each. Up to a number of folders no machine
// of people reaches; the homes in further ones are compared as named.
constexpr std::size_t kFoldersOfHomesResolved = 4096;

// What each home is compared with, and what the homes judged so far tell.
struct HomeComparison {
  std::vector<ChainText> onChain;
  std::vector<std::string> startTexts;
  OtherHomes judged;

  explicit HomeComparison(const FolderChain& chain) : onChain(textsOfChain(chain)), startTexts{plain(chain.folders[0].path)} {
    for (const std::string& name : chain.alsoKnownAs) startTexts.push_back(plain(name));
  }
  void judge(std::string_view text, std::string_view parent, const HomeText& home) {
    judgeHomeText(judged, text, parent, isAPersonsHome(home.text), onChain, startTexts);
  }
};

// The homes of one folder once more under the folder's resolved path, and each home that is a
// link itself as the folder it leads to.
void judgeResolvedFolderOfHomes(HomeComparison& comparison, LinuxHost& host, std::string_view folder,
                                std::span<const HomeText> inFolder) {
  const std::optional<std::string> resolved = host.resolvedNear(std::string(folder));
  if (!resolved) return;
  std::vector<std::string_view> names;
  names.reserve(inFolder.size());
  for (const HomeText& home : inFolder) names.push_back(home.name());
  const std::vector<std::string> links = host.linksAmong(*resolved, names);
  for (const HomeText& home : inFolder) {
    if (*resolved != folder) comparison.judge(text::joinedPath(*resolved, home.name()), *resolved, home);
    if (std::find(links.begin(), links.end(), home.name()) == links.end()) continue;
    if (const std::optional<std::string> leads = host.resolvedNear(text::joinedPath(*resolved, home.name()))) {
      comparison.judge(*leads, text::parentTextOf(*leads).value_or(""), home);
    }
  }
}

OtherHomes judgeOtherHomes(Findings& findings, const FolderChain& chain, const std::vector<std::string_view>& homes) {
  HomeComparison comparison(chain);
  const std::vector<HomeText> texts = homesByFolder(homes);
  std::size_t foldersResolved = 0;
  for (auto first = texts.begin(); first != texts.end();) {
    const std::string_view folder = first->parent();
    const auto end = std::find_if(first, texts.end(), [&](const HomeText& home) { return home.parent() != folder; });
    const std::span<const HomeText> inFolder(first, end);
    first = end;
    for (const HomeText& home : inFolder) comparison.judge(home.text, home.parent(), home);
    if (foldersResolved++ < kFoldersOfHomesResolved) judgeResolvedFolderOfHomes(comparison, findings.host(), folder, inFolder);
  }
  return std::move(comparison.judged);
}

// The folders a home the start lies in holds, looked up as the caller's are.
void nameFoldersOfOtherHomes(Findings& findings, const FolderChain& chain, const std::vector<PlacedAnchor>& placed) {
  for (const PlacedAnchor& home : placed) {
    const std::string& path = chain.folders[home.at].path;
    findings.named().addWithFoldersBelow(Anchor::otherHome, path);
    nameUserDirs(findings, path, findings.fileText(text::joinedPath(path, ".config/user-dirs.dirs"), Role::personalFolder, true).value_or(""));
  }
}

Verdict verdictOfChain(LinuxHost& host, const FolderChain& chain) {
  Findings findings(host);
  nameSystemFolders(findings, chain);
  const Homes homes(findings);
  nameOwnFolders(findings, homes);
  nameProgramsOnPath(findings);
  nameInstalledPrograms(findings);
  OtherHomes others = judgeOtherHomes(findings, chain, homes.byOwner.others);
  nameFoldersOfOtherHomes(findings, chain, others.placed);
  std::vector<PlacedAnchor> placed = placeOnChain(chain, findings.named().folders());
  placed.insert(placed.end(), others.placed.begin(), others.placed.end());
  for (PlacedAnchor& anchor : anchorsByContent(chain, findings.host(), findings.undone())) placed.push_back(std::move(anchor));
  std::optional<Finding> found = findingOfStart(chain, std::move(placed), "/", {&host, &host}, findings.undone());
  if (others.role && (!found || *others.role < found->role)) found = Finding{*others.role, {}};
  if (found) return Verdict(found->role, found->where);
  if (const std::optional<std::string> failed = host.failedLookup()) findings.leaveUndone(Role::home, *failed);
  if (findings.undone()) return *findings.undone();
  return {};
}

// The start as it lies at path, a path with no link on it, with the folders above it there.
FolderChain chainAt(LinuxHost& host, const std::string& path, const ChainFolder& start) {
  FolderChain chain;
  chain.folders.push_back({path, start.identity});
  for (ChainFolder& above : host.foldersAbove(path)) chain.folders.push_back({plain(above.path), std::move(above.identity)});
  chain.names = text::namesSeparatedBy(path, "/");
  return chain;
}

}  // namespace

Verdict linuxHostVerdict(LinuxHost& host) {
  const Answer<FolderChain> started = host.startChain();
  if (!started.value()) return Undecided{Role::osFolder, started.known() ? "it cannot be found" : started.failure()};
  const FolderChain& chain = *started.value();
  Verdict verdict = verdictOfChain(host, chain);
  // A bind mount shows a folder that lies elsewhere too (a hidden folder, another user's home):
  // the start is what it is there as well.
  if (const std::optional<std::string> behind = host.pathBehindBind()) {
    verdict = stronger(verdict, verdictOfChain(host, chainAt(host, *behind, chain.folders[0])));
  }
  return verdict;
}

}  // namespace start_check
