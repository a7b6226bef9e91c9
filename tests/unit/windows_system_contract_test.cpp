// One table of cases for every Windows system the start check asks: the in-memory one the
// Windows rules' tests use, and the system's own (WindowsFolders, under Wine, as it answers on
// Windows: Wine's part, the Linux host, left out). Each case is one test on each of them; the
// Linux program runs the in-memory system alone.
//
// The system's judges the folder the process stands in: this program runs in the folder ctest
// makes for it ("source-contracts"), builds the tree below "windows" there and stands in its start
// while a case runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "memory_windows_system.h"
#include "start_check/windows_system.h"
#include "text/ascii_case.h"
#include "text/lexical_path.h"

#ifdef _WIN32
#include "platform/sources/windows_folders-win32.h"
#include "platform/start/folder_path.h"
#include "platform/start/start_folder.h"
#endif

namespace {

namespace fs = std::filesystem;
using start_check::Anchor;
using start_check::Answer;
using start_check::EntryKind;

// The tree below the contract's folder, "\" between names; a file where it says so.
struct Item {
  bool file;
  std::string path;
};
const std::vector<Item> kTree = {
    {false, "start\\Game\\Data"},
    {false, "start\\steamapps\\common"},
    {true, "start\\game.exe"},
};

enum class Ask {
  chain,        // answers the start's path below the contract's folder; checks its shape
  alsoKnownAs,  // whether the start's path as the process names it is among the other texts
  sameFolder,   // whether path and other are known as the same folder
  identify,     // known or none
  holds,        // other: the entry, "/" between names; asked with anyCase off
  holdsFile,
  named,        // whether the anchor of the case is named, each such folder one that is there
  resolved,     // the path as the system resolves it, below the contract's folder, or none
  callersProfilesListed,  // whether a profile is listed as the caller's, each one that is there
  namedProfileListed,     // whether the environment's profile is listed as the caller's
  publicProfileListed,    // whether the public profile is listed as no one's
};

struct Case {
  const char* name;
  Ask ask;
  std::string path = {};  // below the contract's folder
  std::string other = {};
  Anchor anchor = Anchor::drive;  // for named
  std::string answer = {};        // on every system, unless the system's answers otherwise
  std::optional<std::string> onWindows = std::nullopt;
};

class Place {
 public:
  virtual ~Place() = default;
  // The contract's folder, a Windows path.
  virtual const std::string& root() const = 0;
  virtual start_check::WindowsSystem& system() = 0;
};

// A machine as the system records one, and the tree on a drive of its own.
class InMemory final : public Place {
 public:
  InMemory() {
    for (const Item& item : kTree) item.file ? system_.file(root_ + "\\" + item.path) : system_.folder(root_ + "\\" + item.path);
    system_.recorded(Anchor::windowsFolder, "C:\\windows")
        .recorded(Anchor::programFiles, "C:\\Program Files")
        .recorded(Anchor::profilesFolder, "C:\\users")
        .ownProfile("C:\\users\\me")
        .profileNamed("C:\\users\\me")
        .otherProfile("C:\\users\\Public")
        .start(root_ + "\\start");
  }
  const std::string& root() const override { return root_; }
  start_check::WindowsSystem& system() override { return system_; }

 private:
  std::string root_ = "D:\\Contract";
  test::MemoryWindowsSystem system_;
};

#ifdef _WIN32
std::optional<fs::path> contractFolder() {
  std::error_code failed;
  const fs::path here = fs::current_path(failed);
  if (failed || here.filename() != "source-contracts") return std::nullopt;
  return here / "windows";
}

// Stands in the start while the case runs, and back where it stood after.
class StandingInStart {
 public:
  explicit StandingInStart(const fs::path& root) : was_(fs::current_path()) {
    for (const Item& item : kTree) {
      const fs::path path = root / item.path;
      fs::create_directories(item.file ? path.parent_path() : path);
      if (item.file) std::ofstream(path).put('x');
    }
    fs::current_path(root / "start");
  }
  ~StandingInStart() { fs::current_path(was_); }

 private:
  fs::path was_;
};

class OnWindows final : public Place {
 public:
  explicit OnWindows(const fs::path& root)
      : standing_(root),
        start_(platform::StartFolder::open(facts_)),
        resolved_(platform::resolvedPath(start_.path())),
        system_(start_, resolved_, nullptr, false),
        root_(root.string()) {}
  const std::string& root() const override { return root_; }
  start_check::WindowsSystem& system() override { return system_; }

 private:
  StandingInStart standing_;
  const platform::ProcessFacts facts_ = platform::processFacts();
  platform::StartFolder start_;
  std::optional<std::string> resolved_;
  platform::WindowsFolders system_;
  std::string root_;
};
#endif

std::string under(const Place& place, const std::string& path) { return path.empty() ? place.root() : place.root() + "\\" + path; }

// The path below the contract's folder, in the letter case the system gives it.
std::string casePath(const Place& place, const std::string& path) {
  const std::string& root = place.root();
  if (path.size() > root.size() && text::parentByText(path) && path.compare(0, root.size(), root) == 0) {
    return path.substr(root.size() + 1);
  }
  return path;
}

std::string chainText(Place& place) {
  start_check::WindowsSystem& system = place.system();
  const Answer<start_check::FolderChain> started = system.startChain();
  if (!started.value()) return started.known() ? "nothing" : "unknown";
  const start_check::FolderChain& chain = *started.value();
  EXPECT_EQ(chain.folders.size(), chain.names.size() + 1);
  EXPECT_EQ(chain.folders.back().path, place.root().substr(0, 3));  // the drive's root
  for (std::size_t at = 0; at < chain.folders.size(); ++at) {
    SCOPED_TRACE(chain.folders[at].path);
    EXPECT_TRUE(chain.folders[at].identity.has_value());
    EXPECT_EQ(chain.folders[at].identity, system.identify(chain.folders[at].path));
    if (at > 0) {
      EXPECT_EQ(text::parentByText(chain.folders[at - 1].path), chain.folders[at].path);
    }
  }
  return casePath(place, chain.folders[0].path);
}

std::vector<start_check::NamedFolder> namedFolders(start_check::WindowsSystem& system) {
  start_check::NamedFolderList named(system);
  system.nameFolders(named);
  return named.folders();
}

std::string namedText(Place& place, Anchor anchor) {
  std::vector<std::string> paths;
  for (const start_check::NamedFolder& folder : namedFolders(place.system())) {
    if (folder.anchor != anchor || !folder.below.empty()) continue;
    if (!place.system().identify(folder.path)) return "named, but not there: " + folder.path;
    paths.push_back(folder.path);
  }
  if (paths.empty()) return "none";
  // A drive's root is the start's.
  if (anchor == Anchor::drive) return paths == std::vector<std::string>{place.root().substr(0, 3)} ? "named" : "another drive";
  return "named";
}

std::string resolvedText(Place& place, const std::string& path) {
  const std::optional<std::string> found = place.system().resolved(under(place, path));
  return found ? casePath(place, *found) : "none";
}

std::string listedText(Place& place, Ask ask) {
  start_check::WindowsSystem& system = place.system();
  const std::vector<start_check::ListedProfile> listed = system.listedProfiles();
  const std::optional<std::string> named = system.namedProfile();
  const auto isListed = [&](const auto& matches) { return std::any_of(listed.begin(), listed.end(), matches); };
  switch (ask) {
    case Ask::callersProfilesListed:
      for (const start_check::ListedProfile& profile : listed) {
        if (profile.callers && !system.identify(profile.path)) return "listed, but not there: " + profile.path;
      }
      return isListed([](const start_check::ListedProfile& profile) { return profile.callers; }) ? "listed" : "none";
    case Ask::namedProfileListed:
      if (!named) return "none named";
      return isListed([&](const start_check::ListedProfile& profile) { return profile.callers && profile.path == *named; })
                 ? "listed"
                 : "not listed as the caller's: " + *named;
    default:
      return isListed([](const start_check::ListedProfile& profile) {
               const std::size_t last = profile.path.find_last_of('\\') + 1;
               return !profile.callers && text::sameInAnyCase(std::string_view(profile.path).substr(last), "Public");
             })
                 ? "listed"
                 : "none";
  }
}

std::string answerOf(Place& place, const Case& c) {
  start_check::WindowsSystem& system = place.system();
  switch (c.ask) {
    case Ask::chain: return chainText(place);
    case Ask::alsoKnownAs: {
      const Answer<start_check::FolderChain> started = system.startChain();
      if (!started.value()) return "no chain";
      const std::vector<std::string>& texts = started.value()->alsoKnownAs;
      return std::find(texts.begin(), texts.end(), under(place, c.path)) != texts.end() ? "among them" : "not among them";
    }
    case Ask::sameFolder: {
      const std::optional<start_check::FolderIdentity> a = system.identify(under(place, c.path)),
                                                       b = system.identify(under(place, c.other));
      if (!a || !b) return "none";
      return *a == *b ? "same" : "different";
    }
    case Ask::identify: return system.identify(under(place, c.path)) ? "known" : "none";
    case Ask::holds:
    case Ask::holdsFile: {
      const start_check::Entry entries[] = {{c.other, c.ask == Ask::holds ? EntryKind::folder : EntryKind::file}};
      const Answer<bool> held = system.holds(under(place, c.path), entries, false);
      if (!held.value()) return "unknown";
      return *held.value() ? "yes" : "no";
    }
    case Ask::named: return namedText(place, c.anchor);
    case Ask::resolved: return resolvedText(place, c.path);
    case Ask::callersProfilesListed:
    case Ask::namedProfileListed:
    case Ask::publicProfileListed: return listedText(place, c.ask);
  }
  return "?";
}

Case holdsCase(const char* name, Ask ask, std::string folder, std::string entry, std::string answer) {
  return {name, ask, std::move(folder), std::move(entry), Anchor::drive, std::move(answer)};
}

Case namedCase(const char* name, Anchor anchor) { return {name, Ask::named, {}, {}, anchor, "named"}; }

const std::vector<Case> kCases = {
    // The start chain: the start as the system resolves it, each folder above it, the drive's
    // root last, each known as identify knows it; the process's own name for the start beside.
    {"TheChainIsTheStartUpToItsDrivesRoot", Ask::chain, {}, {}, Anchor::drive, "start"},
    {"TheStartAsTheProcessNamesItIsAnotherTextOfIt", Ask::alsoKnownAs, "start", {}, Anchor::drive, "among them"},

    // Identities: the same in any letter case and with either separator.
    {"AFolderIsTheSameInAnyLetterCase", Ask::sameFolder, "START\\game", "start\\Game", Anchor::drive, "same"},
    {"AFolderIsTheSameWithEitherSeparatorOrOneAfterIt", Ask::sameFolder, "start/Game/", "start\\Game", Anchor::drive, "same"},
    {"TwoFoldersAreTwo", Ask::sameFolder, "start\\Game", "start", Anchor::drive, "different"},
    {"AMissingFolderIsKnownByNothing", Ask::identify, "start\\none", {}, Anchor::drive, "none"},
    {"AFileIsKnownToo", Ask::identify, "start\\game.exe", {}, Anchor::drive, "known"},  // as no folder is
    {"AFileIsNoFolder", Ask::sameFolder, "start\\game.exe", "start", Anchor::drive, "different"},

    // holds: names in any letter case always, anyCase or not; a folder is no file.
    holdsCase("AFolderItHoldsInAnyLetterCase", Ask::holds, "start", "STEAMAPPS/Common", "yes"),
    holdsCase("AFolderFurtherDown", Ask::holds, "start", "game/data", "yes"),
    holdsCase("AFileIsNotHeldAsAFolder", Ask::holds, "start", "game.exe", "no"),
    holdsCase("AFileItHolds", Ask::holdsFile, "start", "GAME.EXE", "yes"),
    holdsCase("AFolderIsNoFile", Ask::holdsFile, "start", "Game", "no"),
    holdsCase("NothingInAMissingFolder", Ask::holds, "start\\none", "Game", "no"),
    holdsCase("NothingMissing", Ask::holds, "start", "steamapps/none", "no"),

    // The folders the system records, each one that is there.
    namedCase("TheStartsDriveRootIsNamed", Anchor::drive),
    namedCase("TheWindowsFolderIsNamed", Anchor::windowsFolder),
    namedCase("AProgramFilesFolderIsNamed", Anchor::programFiles),
    namedCase("TheProfilesFolderIsNamed", Anchor::profilesFolder),

    // The paths the system resolves: in the letter case on disk.
    {"AFolderResolvesToItsPathOnDisk", Ask::resolved, "START\\game", {}, Anchor::drive, "start\\Game"},
    {"AMissingFolderResolvesToNothing", Ask::resolved, "start\\none", {}, Anchor::drive, "none"},

    // The profiles the system lists, by their accounts; whose each is, the policy tells.
    {"TheCallersProfileIsListedAsTheCallers", Ask::callersProfilesListed, {}, {}, Anchor::drive, "listed"},
    {"TheEnvironmentsProfileIsListedAsTheCallers", Ask::namedProfileListed, {}, {}, Anchor::drive, "listed"},
    {"ThePublicProfileIsListedAsNoOnes", Ask::publicProfileListed, {}, {}, Anchor::drive, "listed"},
};

enum class System { inMemory, own };

struct Param {
  const Case* c;
  System system;
};

class WindowsSystemContract : public testing::TestWithParam<Param> {};

TEST_P(WindowsSystemContract, Answers) {
  const Case& c = *GetParam().c;
  std::unique_ptr<Place> place;
  std::string expected = c.answer;
  if (GetParam().system == System::inMemory) {
    place = std::make_unique<InMemory>();
  } else {
#ifdef _WIN32
    const std::optional<fs::path> root = contractFolder();
    if (!root) GTEST_SKIP() << "not in the folder ctest makes for it (source-contracts)";
    place = std::make_unique<OnWindows>(*root);
    expected = c.onWindows.value_or(expected);
#else
    GTEST_SKIP() << "the Windows system is the Windows program's alone";
#endif
  }
  EXPECT_EQ(answerOf(*place, c), expected);
}

std::vector<Param> params() {
  std::vector<Param> all;
  for (const Case& c : kCases) {
    for (const System system : {System::inMemory, System::own}) all.push_back({&c, system});
  }
  return all;
}

std::string nameOf(const testing::TestParamInfo<Param>& info) {
  return std::string(info.param.c->name) + (info.param.system == System::inMemory ? "_InMemory" : "_WindowsFolders");
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsSystemContract, testing::ValuesIn(params()), nameOf);

}  // namespace
