// One table of cases for every folder stack: the in-memory one the walk's tests use, and the
// system's own (the Linux layer natively, the Windows layer under Wine, and, built as on
// Windows, the Windows layer with Wine's part off). The fake is worth only what it shares with
// the real layers, so each case is one test on each of them, skipped with its reason where it
// cannot run.
//
// The system's stack starts from the working directory, so this program runs in a folder of its
// own, "folder-stack-contract/start" (ctest makes it; "folder-stack-contract-as-on-windows/start"
// for the build as on Windows), and builds each case's tree there and in "outside" beside it. It
// refuses to run anywhere else.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "memory_folder_stack.h"
#include "platform/walk/folder_stack.h"
#include "stack_facts.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { folder, file, readOnlyFile, link };

// One entry of a case's tree, by its path below the case's root ("start/..." or "outside/...").
struct Item {
  Kind kind;
  std::string path;
  std::string target = {};  // for a link: the path it leads to, below the root
};

// Steps on the stack, and changes another process makes meanwhile (replace..., vanish).
enum class Op { depth, list, enter, removeIfReachable, leave, leaveAndRemove, atWorkingDirectory, replaceWithFile, replaceWithFolder, replaceWithLink, vanish };
// refused: the call fails with the code the stack gives a name that is not one name.
enum class Outcome { ok, fails, refused, folder, notAFolder, yes, no };

struct Step {
  Op op;
  std::string name;  // the entry, or for a change a path below the root
  Outcome outcome = Outcome::ok;
  std::string listed = {};  // for list: the sorted names, a folder's with a "/" after it; for a link: its target
  std::size_t depth = 0;
};

Step depth(std::size_t n) { return {Op::depth, {}, Outcome::ok, {}, n}; }
Step list(std::string listed) { return {Op::list, {}, Outcome::ok, std::move(listed)}; }
Step listFails() { return {Op::list, {}, Outcome::fails}; }
Step enter(std::string name, Outcome outcome) { return {Op::enter, std::move(name), outcome}; }
Step removeIfReachable(std::string name, Outcome outcome) { return {Op::removeIfReachable, std::move(name), outcome}; }
Step leave() { return {Op::leave, {}}; }
Step leaveAndRemove(Outcome outcome) { return {Op::leaveAndRemove, {}, outcome}; }
Step atWorkingDirectory(Outcome outcome) { return {Op::atWorkingDirectory, {}, outcome}; }
Step replaceWithFile(std::string path) { return {Op::replaceWithFile, std::move(path)}; }
Step replaceWithFolder(std::string path) { return {Op::replaceWithFolder, std::move(path)}; }
Step replaceWithLink(std::string path, std::string target) { return {Op::replaceWithLink, std::move(path), Outcome::ok, std::move(target)}; }
Step vanish(std::string path) { return {Op::vanish, std::move(path)}; }

struct Case {
  const char* name;  // the test's
  std::vector<Item> tree;
  std::vector<Step> steps;
  std::vector<std::string> present = {};  // below the root, afterwards
  std::vector<std::string> absent = {};
  bool breaksTheContract = false;  // its calls are refused on purpose
  // Why the system's stack of a system cannot run it; none when it can.
  const char* notOnLinux = nullptr;
  const char* notOnWindows = nullptr;
  const char* onlyInMemory = nullptr;  // why the system's stacks cannot: the fake alone runs it
  const char* notUnderWine = nullptr;  // why Wine's own paths of the Windows layer cannot
};

// Where a case's tree is built and its stack made.
class Place {
 public:
  virtual ~Place() = default;
  virtual void add(const Item& item) = 0;
  // False once a link could not be made here (Wine may not make them).
  virtual bool canMakeLinks() const = 0;
  // False when it could not be done here: Wine puts off the removal of a folder another handle
  // holds (the stack's own, of the folder just left) until that handle closes.
  virtual bool change(const Step& step) = 0;
  virtual bool exists(const std::string& path) = 0;
  // The code a call on a name that is not one name fails with.
  virtual long refusalCode() const = 0;
  virtual platform::FolderStack& stack(bool breaksTheContract) = 0;
};

class InMemory final : public Place {
 public:
  InMemory() { fs_.addFolder("/c/start"); fs_.addFolder("/c/outside"); }
  void add(const Item& item) override {
    const std::string path = "/c/" + item.path;
    switch (item.kind) {
      case Kind::folder: fs_.addFolder(path); break;
      case Kind::file:
      case Kind::readOnlyFile: fs_.addFile(path); break;
      case Kind::link: fs_.addLink(path, "/c/" + item.target); break;
    }
  }
  bool canMakeLinks() const override { return true; }
  bool change(const Step& step) override {
    const std::string path = "/c/" + step.name;
    switch (step.op) {
      case Op::replaceWithFile: fs_.replaceWithFile(path); break;
      case Op::replaceWithFolder: fs_.replaceWithFolder(path); break;
      case Op::replaceWithLink: fs_.replaceWithLink(path, "/c/" + step.listed); break;
      default: fs_.vanish(path); break;
    }
    return true;
  }
  bool exists(const std::string& path) override { return fs_.exists("/c/" + path); }
  long refusalCode() const override { return EINVAL; }
  platform::FolderStack& stack(bool breaksTheContract) override {
    if (breaksTheContract) fs_.expectRefusals();
    fs_.start("/c/start");
    return fs_;
  }

 private:
  testing_fs::MemoryFolderStack fs_;
};

class OnDisk final : public Place {
 public:
  static std::optional<fs::path> root() {
    std::error_code failed;
    const fs::path start = fs::current_path(failed);
    if (failed || start.filename() != "start" || start.parent_path().filename() != testing_fs::ownFolderName("folder-stack-contract")) return std::nullopt;
    return start.parent_path();
  }

  explicit OnDisk(fs::path root) : root_(std::move(root)) {
    empty(root_ / "start");
    fs::create_directories(root_ / "outside");
    empty(root_ / "outside");
  }
  ~OnDisk() override {
    stack_.reset();
    empty(root_ / "start");
    empty(root_ / "outside");
  }
  void add(const Item& item) override {
    const fs::path path = root_ / item.path;
    switch (item.kind) {
      case Kind::folder: fs::create_directories(path); break;
      case Kind::file: std::ofstream(path).put('x'); break;
      case Kind::readOnlyFile:
        std::ofstream(path).put('x');
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
        break;
      case Kind::link: linksFailed_ = !makeLink(item.target, path) || linksFailed_; break;
    }
  }
  bool canMakeLinks() const override { return !linksFailed_; }
  bool change(const Step& step) override {
    const fs::path path = root_ / step.name;
    std::error_code failed;
    // Moved away first: Wine puts off the removal of a folder a handle holds, not its renaming.
    const fs::path away = root_ / "outside" / ("away-" + std::to_string(++movedAway_));
    fs::rename(path, away, failed);
    fs::remove_all(failed ? path : away, failed);
    if (fs::symlink_status(path, failed).type() != fs::file_type::not_found) return false;
    switch (step.op) {
      case Op::replaceWithFile: std::ofstream(path).put('x'); return fs::is_regular_file(path, failed);
      case Op::replaceWithFolder: return fs::create_directory(path, failed);
      case Op::replaceWithLink: return makeLink(step.listed, path);
      default: return true;
    }
  }
  bool exists(const std::string& path) override {
    std::error_code failed;
    return fs::symlink_status(root_ / path, failed).type() != fs::file_type::not_found;
  }
  long refusalCode() const override {
#ifdef _WIN32
    return 123;  // ERROR_INVALID_NAME
#else
    return EINVAL;
#endif
  }
  platform::FolderStack& stack(bool) override {
    const platform::ProcessFacts facts = testing_fs::stackFacts();
    platform::StartFolder start = platform::StartFolder::open(facts);
    EXPECT_TRUE(start.isWhereTheProcessStands());
    stack_ = std::make_unique<platform::SystemFolderStack>(std::move(start), facts);
    return *stack_;
  }

 private:
  bool makeLink(const std::string& target, const fs::path& path) {
    std::error_code failed;
    if (fs::is_directory(root_ / target)) {
      fs::create_directory_symlink(root_ / target, path, failed);
    } else {
      fs::create_symlink(root_ / target, path, failed);
    }
    return !failed;
  }

  // Empties a folder of the case's own; links in it go as links.
  static void empty(const fs::path& folder) {
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, failed);
      fs::remove_all(entry.path(), failed);
    }
  }

  fs::path root_;
  int movedAway_ = 0;
  bool linksFailed_ = false;
  std::unique_ptr<platform::SystemFolderStack> stack_;
};

std::string listed(const platform::Listing& listing) {
  std::string text;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (!text.empty()) text += ' ';
    text.append(listing.name(i));
    if (listing.isFolder(i)) text += '/';
  }
  return text;
}

void expectOutcome(bool succeeded, Outcome outcome, const Step& step) {
  EXPECT_EQ(succeeded, outcome == Outcome::ok || outcome == Outcome::yes || outcome == Outcome::folder)
      << "step on \"" << step.name << "\"";
}

void expectFailure(const platform::MaybeFailure& failure, Outcome outcome, const Place& place, const Step& step) {
  expectOutcome(!failure, outcome, step);
  if (failure && outcome == Outcome::refused) {
    EXPECT_EQ(failure->code, place.refusalCode()) << "step on \"" << step.name << "\"";
  }
}

// False when the step cannot be taken here, so that the rest of its case says nothing.
bool run(platform::FolderStack& stack, Place& place, const Step& step) {
  switch (step.op) {
    case Op::depth: EXPECT_EQ(stack.depth(), step.depth); return true;
    case Op::list: {
      platform::Listing listing = stack.list();
      listing.sortByName();
      EXPECT_EQ(listing.error.has_value(), step.outcome == Outcome::fails);
      if (step.outcome != Outcome::fails) {
        EXPECT_EQ(listed(listing), step.listed);
      }
      return true;
    }
    case Op::enter: expectOutcome(stack.enter(step.name) == platform::Entered::folder, step.outcome, step); return true;
    case Op::removeIfReachable: expectFailure(stack.removeIfReachable(step.name), step.outcome, place, step); return true;
    case Op::leave: stack.leave(); return true;
    case Op::leaveAndRemove: expectFailure(stack.leaveAndRemove(), step.outcome, place, step); return true;
    case Op::atWorkingDirectory: expectOutcome(stack.isWorkingDirectory(), step.outcome, step); return true;
    case Op::replaceWithFile:
    case Op::replaceWithFolder:
    case Op::replaceWithLink:
    case Op::vanish: return place.change(step);
  }
  return true;
}

bool needsLinks(const Case& c) {
  for (const Item& item : c.tree) {
    if (item.kind == Kind::link) return true;
  }
  for (const Step& step : c.steps) {
    if (step.op == Op::replaceWithLink) return true;
  }
  return false;
}

// Names that are not one name: each is refused, whatever is there.
std::vector<Step> refusedEverywhere(const std::vector<std::string>& names) {
  std::vector<Step> steps;
  for (const std::string& name : names) {
    steps.push_back(removeIfReachable(name, Outcome::refused));
    steps.push_back(enter(name, Outcome::notAFolder));
    steps.push_back(depth(1));
  }
  return steps;
}

const std::vector<std::string> kNotOneName = {
    "", ".", "..", "sub/", "sub/x.log", "../outside/f.log", "/", "/outside/f.log", std::string("a.log\0x", 7),
    std::string("\0", 1),
};

constexpr const char* kBackslashIsPartOfALinuxName = "a backslash is part of a Linux name";

// The folder on top, replaced by another process while it was held with what change makes:
// what took its place stays while it is no folder when the folder is left and removed, and is
// an entry like any other for the next call, whatever the calls before it were.
Case heldFolderReplaced(const char* name, Step change, bool goesAtOnce, std::vector<std::string> present) {
  return {name,
          {{Kind::folder, "start/sub"}, {Kind::file, "start/keep.exe"}, {Kind::file, "start/a.log"},
           {Kind::folder, "outside/dir"}, {Kind::file, "outside/f.log"}},
          {list("a.log keep.exe sub/"), enter("sub", Outcome::folder), std::move(change),
           leaveAndRemove(goesAtOnce ? Outcome::ok : Outcome::fails), depth(1), removeIfReachable("a.log", Outcome::ok),
           removeIfReachable("sub", goesAtOnce ? Outcome::fails : Outcome::ok)},
          std::move(present),
          {"start/sub", "start/a.log"},
          false,
          nullptr,
          nullptr,
          nullptr,
          "under Wine the held folder goes through the handle it was held by, wherever it was moved meanwhile"};
}

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"TheStartListsEveryEntryButDotAndDotDotHiddenOnesToo",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"},
        {Kind::file, "start/.hidden"}, {Kind::folder, "start/B"}},
       {depth(1), atWorkingDirectory(Outcome::yes), list(".hidden B/ a.log sub/"), list(".hidden B/ a.log sub/")},
       {"start/sub/x.log", "start/a.log", "start/.hidden", "start/B"}},
      {"AFolderIsEnteredByItsNameListedAndLeft",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"}},
       {list("a.log sub/"), enter("sub", Outcome::folder), depth(2), atWorkingDirectory(Outcome::no), list("x.log"),
        removeIfReachable("x.log", Outcome::ok), leaveAndRemove(Outcome::ok), depth(1), atWorkingDirectory(Outcome::yes)},
       {"start/a.log"},
       {"start/sub"}},
      {"AFolderLeftAloneStaysAndTheStartIsNeverRemoved",
       {{Kind::folder, "start/empty"}, {Kind::file, "start/a.log"}},
       {list("a.log empty/"), enter("empty", Outcome::folder), leave(), depth(1), leaveAndRemove(Outcome::fails), depth(0)},
       {"start", "start/empty", "start/a.log"}},
      {"AFolderThatHoldsAnythingStaysAnEmptyOneAndAReadOnlyFileGo",
       {{Kind::folder, "start/full"}, {Kind::file, "start/full/keep.exe"}, {Kind::folder, "start/empty"},
        {Kind::readOnlyFile, "start/r.log"}},
       {list("empty/ full/ r.log"), removeIfReachable("full", Outcome::fails), removeIfReachable("empty", Outcome::ok),
        removeIfReachable("r.log", Outcome::ok), removeIfReachable("r.log", Outcome::fails)},
       {"start/full/keep.exe"},
       {"start/empty", "start/r.log"}},
      heldFolderReplaced("AFileInTheHeldFoldersPlaceStaysWhenItIsLeftAndRemoved", replaceWithFile("start/sub"), false,
                         {"start/keep.exe"}),
      heldFolderReplaced("ALinkToAFileInTheHeldFoldersPlaceStaysWhenItIsLeftAndRemoved",
                         replaceWithLink("start/sub", "outside/f.log"), false, {"start/keep.exe", "outside/f.log"}),
      heldFolderReplaced("ALinkToAFolderInTheHeldFoldersPlaceStaysWhenItIsLeftAndRemoved",
                         replaceWithLink("start/sub", "outside/dir"), false, {"start/keep.exe", "outside/dir"}),
      heldFolderReplaced("AnEmptyFolderInTheHeldFoldersPlaceGoes", replaceWithFolder("start/sub"), true, {"start/keep.exe"}),
      {"AnEntryThatVanishedIsHeldAsAFolderThatCannotBeListed",
       {{Kind::folder, "start/gone"}, {Kind::file, "start/a.log"}},
       {list("a.log gone/"), vanish("start/gone"), enter("gone", Outcome::folder), depth(2), listFails(),
        leaveAndRemove(Outcome::fails), depth(1), removeIfReachable("gone", Outcome::fails), removeIfReachable("a.log", Outcome::ok)},
       {},
       {"start/gone", "start/a.log"}},
      {"LinksAreJudgedNeverEnteredAndGoAsLinksWithoutWhatTheyLeadToADanglingOneStays",
       {{Kind::folder, "outside/dir"}, {Kind::file, "outside/dir/y.log"}, {Kind::file, "outside/f.log"},
        {Kind::link, "start/ln", "outside/dir"}, {Kind::link, "start/lf", "outside/f.log"},
        {Kind::link, "start/dangling", "outside/none"}, {Kind::file, "start/a.log"}},
       {list("a.log dangling lf ln"), enter("ln", Outcome::notAFolder), enter("lf", Outcome::notAFolder),
        enter("a.log", Outcome::notAFolder), depth(1), removeIfReachable("ln", Outcome::ok), removeIfReachable("lf", Outcome::ok),
        removeIfReachable("dangling", Outcome::fails)},
       {"outside/dir/y.log", "outside/f.log", "start/a.log", "start/dangling"},
       {"start/ln", "start/lf"}},
      {"NothingIsServedOnceTheStartIsLeft",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/a.log"}},
       {list("a.log sub/"), leave(), depth(0), listFails(), removeIfReachable("a.log", Outcome::fails),
        leaveAndRemove(Outcome::fails), enter("sub", Outcome::notAFolder), depth(0), atWorkingDirectory(Outcome::no)},
       {"start/sub", "start/a.log"},
       {},
       true},
      {"ANameHoldingABackslashIsAPlainName",
       {{Kind::file, "start/a\\b.log"}, {Kind::folder, "start/c\\d"}, {Kind::file, "start/c\\d/x.log"}},
       {list("a\\b.log c\\d/"), removeIfReachable("a\\b.log", Outcome::ok), enter("c\\d", Outcome::folder), list("x.log"),
        removeIfReachable("x.log", Outcome::ok), leaveAndRemove(Outcome::ok)},
       {},
       {"start/a\\b.log", "start/c\\d"},
       false,
       nullptr,
       "a Windows name cannot hold a backslash (Wine lists such a Unix name, and the listing leaves it out)"},
      {"ANameHoldingABackslashIsRefusedOnWindows",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "outside/f.log"}},
       [] {
         std::vector<Step> steps{list("sub/")};
         for (const Step& step : refusedEverywhere({"sub\\x.log", "..\\outside\\f.log", "\\"})) steps.push_back(step);
         return steps;
       }(),
       {"start/sub/x.log", "outside/f.log"},
       {},
       true,
       kBackslashIsPartOfALinuxName},
      {"ANameTheLatestListingDidNotGiveIsRefused",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/a.log"}, {Kind::file, "start/sub/x.log"}},
       {removeIfReachable("a.log", Outcome::refused), list("a.log sub/"), enter("sub", Outcome::folder), list("x.log"),
        removeIfReachable("a.log", Outcome::refused), enter("a.log", Outcome::notAFolder), depth(2)},
       {"start/a.log", "start/sub/x.log"},
       {},
       true,
       nullptr,
       nullptr,
       "the system's stacks reach any name by its text: the walk names only listed ones, and the fake holds it to that"},
  };
  Case refused{"NamesThatAreNotOneNameAreRefusedAndTouchNothing",
               {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"},
                {Kind::file, "outside/f.log"}},
               {list("a.log sub/")},
               {"start/sub/x.log", "start/a.log", "outside/f.log"},
               {},
               true};
  for (const Step& step : refusedEverywhere(kNotOneName)) refused.steps.push_back(step);
  for (const Step& step : {enter("sub", Outcome::folder), list("x.log"), removeIfReachable("../a.log", Outcome::refused), depth(2)}) {
    refused.steps.push_back(step);
  }
  all.push_back(std::move(refused));
  return all;
}

enum class Where { inMemory, system };

// Why the system's stack here cannot run the case, or none.
const char* whyNotHere(const Case& c, Where where) {
  if (where == Where::inMemory) return nullptr;
  if (c.onlyInMemory) return c.onlyInMemory;
#ifdef _WIN32
  if (!testing_fs::kAsOnWindows && c.notUnderWine) return c.notUnderWine;
  return c.notOnWindows;
#else
  return c.notOnLinux;
#endif
}

class FolderStackContract : public ::testing::TestWithParam<std::tuple<std::size_t, Where>> {};

TEST_P(FolderStackContract, Case) {
  const auto [index, where] = GetParam();
  const Case c = cases()[index];
  if (const char* why = whyNotHere(c, where)) GTEST_SKIP() << why;
  if (where == Where::system && testing_fs::kAsOnWindows && needsLinks(c)) {
    GTEST_SKIP() << "Wine follows links whatever it is asked, and only its guard keeps the stack in the tree";
  }
  std::unique_ptr<Place> place;
  if (where == Where::inMemory) {
    place = std::make_unique<InMemory>();
  } else if (const std::optional<fs::path> root = OnDisk::root()) {
    place = std::make_unique<OnDisk>(*root);
  } else {
    FAIL() << "run only in " << testing_fs::ownFolderName("folder-stack-contract") << "/start, as ctest does";
  }
  for (const Item& item : c.tree) place->add(item);
  if (needsLinks(c) && !place->canMakeLinks()) {
    GTEST_SKIP() << "no link can be made here: Wine makes none for a Windows program (the end-to-end suites make them from the Linux side)";
  }
  platform::FolderStack& stack = place->stack(c.breaksTheContract);
  for (const Step& step : c.steps) {
    if (!run(stack, *place, step)) {
      GTEST_SKIP() << "another process's change cannot be made here from within: Wine puts off the removal of a folder "
                      "the stack holds until that handle closes";
    }
  }
  for (const std::string& path : c.present) EXPECT_TRUE(place->exists(path)) << path << " is gone";
  for (const std::string& path : c.absent) EXPECT_FALSE(place->exists(path)) << path << " is still there";
}

std::string testName(const ::testing::TestParamInfo<std::tuple<std::size_t, Where>>& info) {
  const auto [index, where] = info.param;
  const char* stack = where == Where::inMemory ? "InMemory" : testing_fs::kAsOnWindows ? "SystemAsOnWindows" : "System";
  return std::string(cases()[index].name) + "_" + stack;
}

// The build as on Windows runs the system's stack alone: its twin runs the fake already.
std::vector<Where> stacks() {
  if (testing_fs::kAsOnWindows) return {Where::system};
  return {Where::inMemory, Where::system};
}

INSTANTIATE_TEST_SUITE_P(Stacks, FolderStackContract,
                         ::testing::Combine(::testing::Range<std::size_t>(0, cases().size()), ::testing::ValuesIn(stacks())),
                         testName);

}  // namespace
