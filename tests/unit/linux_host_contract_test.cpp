// One table of cases for every Linux host the start check asks: the in-memory one the policy's
// tests use, and the system's (the Linux program's own natively, Wine's view of its host under
// Wine). The fake is worth only what it shares with the real hosts, so each case is one test on
// each of them; where a real host answers otherwise, the case says so and why, and the contract
// in start_check/linux_host.h names the difference.
//
// The real hosts judge the folder the process stands in, so this program runs in a folder of its
// own, "source-contracts" (ctest makes it, with the links and the FIFO of the tree below, which a
// Windows program cannot make under Wine: linux_host_contract_tree.cmake), builds the rest of
// the tree there and stands in its start while a case runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "memory_linux_host.h"
#include "start_check/linux_host.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

#ifdef _WIN32
#include "platform/sources/wine_linux_host-win32.h"
#include "platform/start/folder_path.h"
#include "platform/start/start_folder.h"
#else
#include <unistd.h>

#include <cstdlib>

#include "platform/sources/native_linux_host-linux.h"
#endif

namespace {

namespace fs = std::filesystem;
using start_check::Answer;
using start_check::EntryKind;

enum class Kind { folder, file, link, fifo, closed };

// One entry of the tree, by its path below the contract's folder.
struct Item {
  Kind kind;
  std::string path;
  // A file's text (a closed one's too); a link's target, relative to the link's folder.
  std::string text = {};
};

// Its folders, links and FIFO are made by ctest (linux_host_contract_tree.cmake names the same).
const std::vector<Item> kTree = {
    {Kind::folder, "top/lib/SteamApps/common"},  // a spelling Steam writes
    {Kind::folder, "top/lib/sTeAmApps/odd"},     // one it never writes, in the start
    {Kind::folder, "top/sTeAmApps/odd"},         // and above it
    {Kind::folder, "top/steamapps/common"},
    {Kind::file, "top/lib/system.reg", "registry"},
    {Kind::file, "top/lib/passwd", "me:x:1000:1000::/home/me:/bin/sh\n"},
    {Kind::folder, "elsewhere/data/deeper"},
    {Kind::file, "elsewhere/data/text", "through a link"},
    {Kind::link, "top/lib/toData", "../../elsewhere/data"},
    {Kind::link, "top/lib/toText", "../../elsewhere/data/text"},
    {Kind::link, "top/lib/dangling", "../../elsewhere/none"},
    {Kind::link, "top/lib/loop", "loop"},
    {Kind::link, "top/toLib", "lib"},  // the start is entered through it
    {Kind::fifo, "top/lib/pipe"},
    {Kind::folder, "top/lib/closed/SteamApps/common"},
    {Kind::closed, "top/lib/closed"},  // the caller may not read these
    {Kind::closed, "top/lib/secret", "not for the caller"},  // a file
};

constexpr const char* kStart = "top/lib";
constexpr const char* kStartEnteredBy = "top/toLib";
// A variable ctest gives the program's environment, and its value.
constexpr const char* kVariable = "TARNSWEEP_CONTRACT_VARIABLE";
constexpr const char* kVariableValue = "set by ctest";

// What is asked of the host. Paths are below the contract's folder ("" is the folder itself),
// or absolute when they start with "/".
enum class Ask {
  chain,         // answers the start's path; checks its shape and identities
  alsoKnownAs,   // the other texts of the start
  foldersAbove,  // answers "the folders above X" when the identities are those above X
  sameFolder,    // whether path and other are known as the same folder
  identify,      // known or none
  resolvedNear,
  linksAmong,  // other: the names asked, "," between
  holds,       // other: the entry
  holdsFile,
  startMount,
  pathBehindBind,
  fileText,
  environment,
  userId,
};

struct Case {
  const char* name;  // the test's
  Ask ask;
  std::string path = {};
  std::string other = {};
  bool anyCase = false;
  std::string answer = {};  // on every host, unless one below says otherwise
  // Where a host answers otherwise, what it answers; linux_host.h says why.
  std::optional<std::string> onNative = std::nullopt;
  std::optional<std::string> onWine = std::nullopt;
  std::optional<std::string> inMemory = std::nullopt;
  // Why Wine's host cannot run the case; none when it can.
  const char* notOnWine = nullptr;
  // Asked of what the caller may not read, which a caller who may read everything cannot be.
  bool closedToCaller = false;
};

// Where the tree is and the host that answers on it.
class Place {
 public:
  virtual ~Place() = default;
  // The contract's folder as the host names it, a Linux path.
  virtual const std::string& root() const = 0;
  virtual start_check::LinuxHost& host() = 0;
  // The user id the caller runs as, as the test itself can tell it; none when it cannot.
  virtual std::optional<std::uint32_t> caller() const = 0;
  // Why the host cannot be asked as a caller who may not read everything; none when it can.
  virtual const char* whyAlwaysPermitted() { return nullptr; }
  // Asks as such a caller until dropped.
  virtual std::shared_ptr<void> asCallerWithoutPrivileges() { return nullptr; }
};

class InMemory final : public Place {
 public:
  InMemory() {
    for (const Item& item : kTree) {
      const std::string path = root_ + "/" + item.path;
      switch (item.kind) {
        case Kind::folder: host_.folder(path); break;
        case Kind::file: host_.file(path, item.text); break;
        case Kind::link: host_.link(path, item.text); break;
        case Kind::fifo: break;  // no file to read: the fake holds no such entry
        case Kind::closed:
          if (!item.text.empty()) host_.file(path, item.text);
          host_.closed(path);
          break;
      }
    }
    host_.start(root_ + "/" + kStart).variable("PWD", root_ + "/" + kStartEnteredBy).variable(kVariable, kVariableValue).user(1234);
  }
  const std::string& root() const override { return root_; }
  start_check::LinuxHost& host() override { return host_; }
  std::optional<std::uint32_t> caller() const override { return 1234; }

 private:
  std::string root_ = "/srv/contract";
  test::MemoryLinuxHost host_;
};

// The folder ctest made for the program; none when it runs elsewhere.
std::optional<fs::path> contractFolder() {
  std::error_code failed;
  const fs::path here = fs::current_path(failed);
  if (failed || here.filename() != "source-contracts") return std::nullopt;
  return here;
}

// The tree's files, written afresh; ctest made its folders, links and FIFO from the Linux side,
// since Wine finds a Windows program's new name in another letter case where one is there
// ("sTeAmApps" beside "SteamApps" would be made in it).
void buildTree(const fs::path& root) {
  for (const Item& item : kTree) {
    const fs::path path = root / fs::path(item.path).make_preferred();
    if (item.kind == Kind::file) std::ofstream(path, std::ios::binary) << item.text;
    std::error_code failed;
    if (item.kind == Kind::folder) {
      EXPECT_TRUE(fs::is_directory(path, failed)) << item.path << ": not made by ctest";
    }
  }
}

// Stands in the start (entered by the link to it) while the case runs, and back where it stood after.
class StandingInStart {
 public:
  explicit StandingInStart(const fs::path& root) : was_(root) {
    buildTree(root);
    fs::current_path(root / fs::path(kStartEnteredBy).make_preferred());
  }
  ~StandingInStart() { fs::current_path(was_); }

 private:
  fs::path was_;
};

#ifdef _WIN32
class OnDisk final : public Place {
 public:
  explicit OnDisk(const fs::path& root)
      : standing_(root),
        start_(platform::StartFolder::open(facts_)),
        resolved_(platform::resolvedPath(start_.path())),
        host_(start_, resolved_, false, facts_) {
    // Wine names the start by its Linux path: the contract's folder is two above it.
    const Answer<start_check::FolderChain> chain = host_.startChain();
    if (chain.value()) root_ = chain.value()->folders.at(2).path;
  }
  const std::string& root() const override { return root_; }
  start_check::LinuxHost& host() override { return host_; }
  std::optional<std::uint32_t> caller() const override { return std::nullopt; }
  const char* whyAlwaysPermitted() override {
    return host_.userId().value() == 0u ? "runs as root, and a Windows program under Wine cannot give up root's rights" : nullptr;
  }

 private:
  StandingInStart standing_;
  const platform::ProcessFacts facts_ = platform::processFacts();
  platform::StartFolder start_;
  std::optional<std::string> resolved_;
  platform::WineLinuxHost host_;
  std::string root_;
};
#else
class OnDisk final : public Place {
 public:
  explicit OnDisk(const fs::path& root) : standing_(root), root_(root.string()) {
    // The shell's name for the start, as a shell that entered it by the link sets it.
    setenv("PWD", (root_ + "/" + kStartEnteredBy).c_str(), 1);
  }
  const std::string& root() const override { return root_; }
  start_check::LinuxHost& host() override { return host_; }
  std::optional<std::uint32_t> caller() const override { return getuid(); }
  // Root may read everything: the case is asked as nobody, and root's rights come back after.
  std::shared_ptr<void> asCallerWithoutPrivileges() override {
    if (geteuid() != 0) return nullptr;
    constexpr uid_t kNobody = 65534;
    if (seteuid(kNobody) != 0) ADD_FAILURE() << "cannot ask as nobody";
    return std::shared_ptr<void>(nullptr, [](void*) {
      if (seteuid(0) != 0) std::abort();
    });
  }

 private:
  StandingInStart standing_;
  std::string root_;
  platform::NativeLinuxHost host_;
};
#endif

// A path of the host, for the case's path below the contract's folder.
std::string hostPath(const Place& place, const std::string& path) {
  if (path.starts_with('/')) return path;
  return path.empty() ? place.root() : place.root() + "/" + path;
}

// The host's path written as the case writes it: below the contract's folder without it.
std::string casePath(const Place& place, const std::string& path) {
  if (path == place.root()) return "";
  if (path.starts_with(place.root() + "/")) return path.substr(place.root().size() + 1);
  return path;
}

// The texts, "," between them.
std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) {
    if (!all.empty()) all += ',';
    all += text;
  }
  return all;
}

template <typename T>
std::string failureText(const Answer<T>& answer) {
  if (answer.denied()) return "denied";
  if (!answer.known()) return "unknown";
  return "nothing";
}

std::string identityText(start_check::LinuxHost& host, const std::string& path) {
  return host.identify(path) ? "known" : "none";
}

// The folders above path by text, up to the root, as the host knows them.
std::vector<std::optional<start_check::FolderIdentity>> identitiesAbove(start_check::LinuxHost& host, const std::string& path) {
  std::vector<std::optional<start_check::FolderIdentity>> above;
  for (std::optional<std::string> folder = text::parentByText(path); folder; folder = text::parentByText(*folder)) {
    above.push_back(host.identify(*folder));
  }
  return above;
}

std::string chainText(Place& place) {
  start_check::LinuxHost& host = place.host();
  const Answer<start_check::FolderChain> started = host.startChain();
  if (!started.value()) return failureText(started);
  const start_check::FolderChain& chain = *started.value();
  EXPECT_EQ(chain.folders.size(), chain.names.size() + 1);
  EXPECT_EQ(chain.folders.back().path, "/");
  for (std::size_t at = 0; at < chain.folders.size(); ++at) {
    SCOPED_TRACE(chain.folders[at].path);
    EXPECT_TRUE(chain.folders[at].identity.has_value());
    EXPECT_EQ(chain.folders[at].identity, host.identify(chain.folders[at].path));
    if (at > 0) {
      EXPECT_EQ(text::parentByText(chain.folders[at - 1].path), chain.folders[at].path);
      EXPECT_EQ(chain.names[chain.names.size() - at], chain.folders[at - 1].path.substr(chain.folders[at - 1].path.rfind('/') + 1));
    }
  }
  return casePath(place, chain.folders[0].path);
}

std::string answerOf(Place& place, const Case& c) {
  start_check::LinuxHost& host = place.host();
  const std::string path = hostPath(place, c.path);
  switch (c.ask) {
    case Ask::chain: return chainText(place);
    case Ask::alsoKnownAs: {
      const Answer<start_check::FolderChain> started = host.startChain();
      if (!started.value()) return failureText(started);
      std::vector<std::string> texts;
      for (const std::string& name : started.value()->alsoKnownAs) texts.push_back(casePath(place, name));
      return joined(texts);
    }
    case Ask::foldersAbove: {
      const std::vector<start_check::ChainFolder> above = host.foldersAbove(path);
      if (above.empty()) return "none";
      std::vector<std::optional<start_check::FolderIdentity>> identities;
      for (const start_check::ChainFolder& folder : above) identities.push_back(folder.identity);
      const std::string expected = hostPath(place, c.answer.substr(c.answer.rfind(' ') + 1));
      if (identities == identitiesAbove(host, expected)) return c.answer;
      std::vector<std::string> paths;
      for (const start_check::ChainFolder& folder : above) paths.push_back(casePath(place, folder.path));
      return "other folders: " + joined(paths);
    }
    case Ask::sameFolder: {
      const std::optional<start_check::FolderIdentity> a = host.identify(path), b = host.identify(hostPath(place, c.other));
      if (!a || !b) return "none";
      return *a == *b ? "same" : "different";
    }
    case Ask::identify: return identityText(host, path);
    case Ask::resolvedNear: {
      const std::optional<std::string> resolved = host.resolvedNear(path);
      return resolved ? casePath(place, *resolved) : "none";
    }
    case Ask::linksAmong: {
      const std::vector<std::string> asked = text::namesSeparatedBy(c.other, ",");
      const std::vector<std::string_view> names(asked.begin(), asked.end());
      std::vector<std::string> links = host.linksAmong(path, names);
      std::sort(links.begin(), links.end());
      return links.empty() ? "none" : joined(links);
    }
    case Ask::holds:
    case Ask::holdsFile: {
      const start_check::Entry entries[] = {{c.other, c.ask == Ask::holds ? EntryKind::folder : EntryKind::file}};
      const Answer<bool> held = host.holds(path, entries, c.anyCase);
      if (!held.value()) return failureText(held);
      return *held.value() ? "yes" : "no";
    }
    case Ask::startMount: {
      const Answer<linux_texts::StartMount> mount = host.startMount();
      if (!mount.value()) return failureText(mount);
      return *mount.value() == linux_texts::StartMount::none ? "none" : "a mount";
    }
    case Ask::pathBehindBind: return host.pathBehindBind().value_or("none");
    case Ask::fileText: {
      const Answer<std::string> text = host.fileText(path);
      return text.value() ? "text: " + *text.value() : failureText(text);
    }
    case Ask::environment: return host.environment(c.path.c_str()).value_or("none");
    case Ask::userId: {
      const Answer<std::uint32_t> id = host.userId();
      if (!id.value()) return failureText(id);
      return place.caller() && *place.caller() == *id.value() ? "the caller's" : "another: " + std::to_string(*id.value());
    }
  }
  return "?";
}

Case holdsCase(const char* name, std::string folder, std::string entry, bool anyCase, std::string answer) {
  return {name, Ask::holds, std::move(folder), std::move(entry), anyCase, std::move(answer)};
}

const std::vector<Case> kCases = {
    // The start chain: the start as it is on disk, whatever link it was entered by, and each
    // folder above it by text, up to the root, each known as identify knows it.
    {"TheChainIsTheStartOnDiskUpToTheRoot", Ask::chain, {}, {}, false, kStart},
    {.name = "TheShellsNameForTheStartIsAnotherTextOfIt", .ask = Ask::alsoKnownAs, .answer = kStartEnteredBy,
     .notOnWine = "Wine's host reads PWD from the environment Wine was started with, which ctest does not set"},
    {"AtAPlainFolderNothingIsMounted", Ask::startMount, {}, {}, false, "none"},
    {"APlainFolderIsShownByNoBindElsewhere", Ask::pathBehindBind, {}, {}, false, "none"},

    // Identities: every text that leads to a folder, links followed, gives the same one.
    {"AFolderIsTheSameByItsLinkAndByItsPath", Ask::sameFolder, "top/lib/toData", "elsewhere/data", false, "same"},
    {"AFolderIsTheSameWithASeparatorAfterIt", Ask::sameFolder, "top/lib/", "top/lib", false, "same"},
    {.name = "AFolderIsTheSameByAPathWithDotAndDotDot", .ask = Ask::sameFolder, .path = "top/./lib/../lib", .other = "top/lib",
     .answer = "same", .onWine = "none"},
    {"TwoFoldersAreTwo", Ask::sameFolder, "top/lib", "top", false, "different"},
    {"AMissingFolderIsKnownByNothing", Ask::identify, "top/none", {}, false, "none"},
    {"ADanglingLinkIsKnownByNothing", Ask::identify, "top/lib/dangling", {}, false, "none"},
    {.name = "AFileIsKnownAsNoFolder", .ask = Ask::identify, .path = "top/lib/system.reg", .answer = "none", .onWine = "known"},

    // foldersAbove: those above where the path leads, not above its text.
    {"TheFoldersAboveALinkAreThoseAboveWhereItLeads", Ask::foldersAbove, "top/lib/toData", {}, false,
     "the folders above elsewhere/data"},
    {"TheFoldersAboveAFolderUpToTheRoot", Ask::foldersAbove, "top/lib", {}, false, "the folders above top/lib"},
    {"AboveAMissingFolderNothing", Ask::foldersAbove, "top/none", {}, false, "none"},

    // resolvedNear: links resolved, one name at a time.
    {"ALinkResolvesToWhereItLeads", Ask::resolvedNear, "top/lib/toData/deeper", {}, false, "elsewhere/data/deeper"},
    {"TheStartsLinkResolvesToTheStart", Ask::resolvedNear, kStartEnteredBy, {}, false, kStart},
    {"AMissingFolderResolvesToNothing", Ask::resolvedNear, "top/lib/none", {}, false, "none"},
    {"ADanglingLinkResolvesToNothing", Ask::resolvedNear, "top/lib/dangling", {}, false, "none"},

    // linksAmong: of the names asked, those that are links to folders.
    {"OfTheNamesAskedTheLinksToFolders", Ask::linksAmong, kStart, "toData,SteamApps,system.reg,none", false, "toData"},
    {.name = "ALinkToAFileOrToNothing", .ask = Ask::linksAmong, .path = kStart, .other = "toText,dangling", .answer = "none",
     .onNative = "dangling,toText", .inMemory = "dangling,toText"},

    // holds: exactly where letter case counts; where it does not, the spellings Steam writes,
    // and in the start's own names any letter case.
    holdsCase("AFolderItHoldsAsWritten", kStart, "SteamApps/common", false, "yes"),
    holdsCase("InAnotherCaseNotWhereCaseCounts", kStart, "steamapps/common", false, "no"),
    holdsCase("InASpellingSteamWritesInTheStart", kStart, "SteamApps/Common", true, "yes"),  // as the rules write it
    holdsCase("InASpellingSteamWritesAboveTheStart", "top", "SteamApps/Common", true, "yes"),
    {.name = "InAnyCaseInTheStart", .ask = Ask::holds, .path = kStart, .other = "steamapps/ODD", .anyCase = true, .answer = "yes",
     .onWine = "no"},
    holdsCase("InAnyOtherCaseNotWhereCaseCounts", kStart, "steamapps/odd", false, "no"),
    holdsCase("InASpellingSteamNeverWritesAboveTheStart", "top", "steamapps/odd", true, "no"),
    holdsCase("ThroughALinkToAFolder", kStart, "toData/deeper", false, "yes"),
    holdsCase("InAFolderReachedByALink", kStartEnteredBy, "SteamApps/common", false, "yes"),
    holdsCase("AFileIsNoFolder", kStart, "system.reg", false, "no"),
    holdsCase("NothingInAMissingFolder", "top/none", "SteamApps", true, "no"),
    holdsCase("NothingThroughADanglingLink", kStart, "dangling", false, "no"),
    holdsCase("NothingThroughALinkThatLeadsToItself", kStart, "loop", false, "no"),
    {"AFileItHolds", Ask::holdsFile, kStart, "system.reg", false, "yes"},
    {"AFileThroughALink", Ask::holdsFile, kStart, "toText", false, "yes"},
    {"AFolderIsNoFile", Ask::holdsFile, kStart, "SteamApps", false, "no"},

    // fileText: a regular file whole, links followed; nothing where there is none.
    {"AFileIsReadWhole", Ask::fileText, "top/lib/passwd", {}, false, "text: me:x:1000:1000::/home/me:/bin/sh\n"},
    {"AFileThroughALinkIsReadWhole", Ask::fileText, "top/lib/toText", {}, false, "text: through a link"},
    {"NoSuchFile", Ask::fileText, "top/lib/none", {}, false, "nothing"},
    {"NoFileBelowAFile", Ask::fileText, "top/lib/passwd/none", {}, false, "nothing"},
    {"NoFileThroughADanglingLink", Ask::fileText, "top/lib/dangling", {}, false, "nothing"},
    // A folder or a FIFO where a file should be cannot be trusted: a password file that is
    // none refuses.
    {.name = "AFolderCannotBeReadAsAFile", .ask = Ask::fileText, .path = kStart, .answer = "unknown", .onWine = "denied"},
    {.name = "AFIFOCannotBeReadAsAFileAndIsNeverWaitedOn", .ask = Ask::fileText, .path = "top/lib/pipe", .answer = "unknown",
     .inMemory = "nothing"},
    {.name = "ALinkThatLeadsToItselfCannotBeRead", .ask = Ask::fileText, .path = "top/lib/loop", .answer = "unknown",
     .onWine = "nothing", .inMemory = "nothing"},

    // What the caller may not read.
    {.name = "AFileTheCallerMayNotReadIsDenied", .ask = Ask::fileText, .path = "top/lib/secret", .answer = "denied",
     .closedToCaller = true},
    {.name = "NothingIsHeldBelowAFolderTheCallerMayNotRead", .ask = Ask::holds, .path = kStart, .other = "closed/SteamApps",
     .answer = "no", .closedToCaller = true},
    {.name = "BelowAFolderTheCallerMayNotReadNothingIsKnown", .ask = Ask::identify, .path = "top/lib/closed/SteamApps",
     .answer = "none", .closedToCaller = true},

    // The process's own facts.
    {"AVariableOfTheEnvironment", Ask::environment, kVariable, {}, false, kVariableValue},
    {"AVariableThatIsNotSet", Ask::environment, "TARNSWEEP_CONTRACT_UNSET", {}, false, "none"},
    {.name = "TheUserIdIsTheCallers", .ask = Ask::userId, .answer = "the caller's",
     .notOnWine = "the Windows side cannot tell the host's user id but by asking as the host does"},
};

enum class Host { inMemory, system };

struct Param {
  const Case* c;
  Host host;
};

class LinuxHostContract : public testing::TestWithParam<Param> {};

TEST_P(LinuxHostContract, Answers) {
  const Case& c = *GetParam().c;
  std::unique_ptr<Place> place;
  std::string expected = c.answer;
  if (GetParam().host == Host::inMemory) {
    place = std::make_unique<InMemory>();
    expected = c.inMemory.value_or(expected);
  } else {
    const std::optional<fs::path> root = contractFolder();
    if (!root) GTEST_SKIP() << "not in the folder ctest makes for it (source-contracts)";
#ifdef _WIN32
    if (c.notOnWine) GTEST_SKIP() << c.notOnWine;
    expected = c.onWine.value_or(expected);
#else
    expected = c.onNative.value_or(expected);
#endif
    place = std::make_unique<OnDisk>(*root);
  }
  if (c.closedToCaller) {
    if (const char* why = place->whyAlwaysPermitted()) GTEST_SKIP() << why;
  }
  const std::shared_ptr<void> unprivileged = c.closedToCaller ? place->asCallerWithoutPrivileges() : nullptr;
  EXPECT_EQ(answerOf(*place, c), expected);
}

std::vector<Param> params() {
  std::vector<Param> all;
  for (const Case& c : kCases) {
    for (const Host host : {Host::inMemory, Host::system}) all.push_back({&c, host});
  }
  return all;
}

std::string nameOf(const testing::TestParamInfo<Param>& info) {
  const char* host = info.param.host == Host::inMemory ? "InMemory" :
#ifdef _WIN32
                                                       "OnWinesHost";
#else
                                                       "Native";
#endif
  return std::string(info.param.c->name) + "_" + host;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinuxHostContract, testing::ValuesIn(params()), nameOf);

}  // namespace
