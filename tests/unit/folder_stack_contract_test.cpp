// One table of cases for every folder stack: the in-memory one the walk's tests use, and the
// system's own (the Linux layer natively, the Windows layer under Wine). The fake is worth only
// what it shares with the real layers, so each case runs against all of them.
//
// The system's stack starts from the working directory, so this program runs in a folder of its
// own, "folder-stack-contract/start" (ctest makes it), and builds each case's tree there and in
// "outside" beside it. It refuses to run anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/folder_stack.h"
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

enum class Op { depth, list, enter, status, remove, leave, atWorkingDirectory, replaceWithFile };
enum class Outcome { ok, fails, either, folder, notAFolder, yes, no };

struct Step {
  Op op;
  std::string name;  // the entry, or for replaceWithFile a path below the root
  Outcome outcome = Outcome::ok;
  std::string listed = {};  // for list: the sorted names, a folder's with a "/" after it
  std::size_t depth = 0;
};

Step depth(std::size_t n) { return {Op::depth, {}, Outcome::ok, {}, n}; }
Step list(std::string listed) { return {Op::list, {}, Outcome::ok, std::move(listed)}; }
Step listFails() { return {Op::list, {}, Outcome::fails}; }
Step enter(std::string name, Outcome outcome) { return {Op::enter, std::move(name), outcome}; }
Step status(std::string name, Outcome outcome) { return {Op::status, std::move(name), outcome}; }
Step remove(std::string name, Outcome outcome) { return {Op::remove, std::move(name), outcome}; }
Step leave() { return {Op::leave, {}}; }
Step atWorkingDirectory(Outcome outcome) { return {Op::atWorkingDirectory, {}, outcome}; }
Step replaceWithFile(std::string path) { return {Op::replaceWithFile, std::move(path)}; }

struct Case {
  const char* what;
  std::vector<Item> tree;
  std::vector<Step> steps;
  std::vector<std::string> present = {};  // below the root, afterwards
  std::vector<std::string> absent = {};
  bool breaksTheContract = false;  // its calls are refused on purpose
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
  virtual bool replaceWithFile(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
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
  bool replaceWithFile(const std::string& path) override {
    fs_.replaceWithFile("/c/" + path);
    return true;
  }
  bool exists(const std::string& path) override { return fs_.exists("/c/" + path); }
  platform::FolderStack& stack(bool breaksTheContract) override {
    if (breaksTheContract) fs_.expectRefusals();
    fs_.start("/c/start");
    return fs_;
  }

 private:
  testing_fs::MemoryFileSystem fs_;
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
      case Kind::link: {
        std::error_code failed;
        const fs::path target = root_ / item.target;
        if (fs::is_directory(target)) {
          fs::create_directory_symlink(target, path, failed);
        } else {
          fs::create_symlink(target, path, failed);
        }
        linksFailed_ = linksFailed_ || failed;
        break;
      }
    }
  }
  bool canMakeLinks() const override { return !linksFailed_; }
  bool replaceWithFile(const std::string& path) override {
    std::error_code failed;
    fs::remove(root_ / path, failed);
    std::ofstream(root_ / path).put('x');
    return fs::is_regular_file(root_ / path, failed);
  }
  bool exists(const std::string& path) override {
    std::error_code failed;
    return fs::symlink_status(root_ / path, failed).type() != fs::file_type::not_found;
  }
  platform::FolderStack& stack(bool) override {
    platform::StartFolder start = platform::StartFolder::open();
    EXPECT_TRUE(start.isWhereTheProcessStands());
    stack_ = std::make_unique<platform::SystemFolderStack>(std::move(start), testing_fs::stackFacts());
    return *stack_;
  }

 private:
  // Empties a folder of the case's own; links in it go as links.
  static void empty(const fs::path& folder) {
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, failed);
      fs::remove_all(entry.path(), failed);
    }
  }

  fs::path root_;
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
  if (outcome == Outcome::either) return;
  EXPECT_EQ(succeeded, outcome == Outcome::ok || outcome == Outcome::yes || outcome == Outcome::folder)
      << "step on \"" << step.name << "\"";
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
    case Op::status: expectOutcome(!stack.queryStatus(step.name), step.outcome, step); return true;
    case Op::remove: expectOutcome(!stack.remove(step.name), step.outcome, step); return true;
    case Op::leave: stack.leave(); return true;
    case Op::atWorkingDirectory: expectOutcome(stack.isWorkingDirectory(), step.outcome, step); return true;
    case Op::replaceWithFile: return place.replaceWithFile(step.name);
  }
  return true;
}

bool needsLinks(const Case& c) {
  for (const Item& item : c.tree) {
    if (item.kind == Kind::link) return true;
  }
  return false;
}

// Names no listing gives: each is refused, whatever is there.
std::vector<Step> refusedEverywhere(const std::vector<std::string>& names) {
  std::vector<Step> steps;
  for (const std::string& name : names) {
    steps.push_back(status(name, Outcome::fails));
    steps.push_back(remove(name, Outcome::fails));
    steps.push_back(enter(name, Outcome::notAFolder));
    steps.push_back(depth(1));
  }
  return steps;
}

const std::vector<std::string> kNotOneName = {
    "", ".", "..", "sub/x.log", "../outside/f.log", "/", std::string("a.log\0x", 7), std::string("\0", 1),
};

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"the start lists every entry but . and .., hidden ones too",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"},
        {Kind::file, "start/.hidden"}, {Kind::folder, "start/B"}},
       {depth(1), atWorkingDirectory(Outcome::yes), list(".hidden B/ a.log sub/"), list(".hidden B/ a.log sub/")},
       {"start/sub/x.log", "start/a.log", "start/.hidden", "start/B"}},
      {"a folder is entered by its name, listed, and left",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"}},
       {enter("sub", Outcome::folder), depth(2), atWorkingDirectory(Outcome::no), list("x.log"),
        status("x.log", Outcome::ok), status("a.log", Outcome::fails), remove("x.log", Outcome::ok), leave(), depth(1),
        atWorkingDirectory(Outcome::yes), status("sub", Outcome::ok), remove("sub", Outcome::ok)},
       {"start/a.log"},
       {"start/sub"}},
      {"a folder that holds anything stays; an empty one and a read-only file go",
       {{Kind::folder, "start/full"}, {Kind::file, "start/full/keep.exe"}, {Kind::folder, "start/empty"},
        {Kind::readOnlyFile, "start/r.log"}},
       {remove("full", Outcome::fails), remove("empty", Outcome::ok), status("r.log", Outcome::ok),
        remove("r.log", Outcome::ok), remove("r.log", Outcome::fails), status("r.log", Outcome::fails)},
       {"start/full/keep.exe"},
       {"start/empty", "start/r.log"}},
      {"the folder just left goes only while it is a folder",
       {{Kind::folder, "start/sub"}},
       {enter("sub", Outcome::folder), leave(), replaceWithFile("start/sub"), status("sub", Outcome::ok),
        remove("sub", Outcome::fails)},
       {"start/sub"}},
      {"an entry that cannot be opened is held as a folder that cannot be listed",
       {{Kind::file, "start/a.log"}},
       {enter("gone", Outcome::folder), depth(2), listFails(), status("a.log", Outcome::fails),
        remove("a.log", Outcome::fails), leave(), depth(1), status("gone", Outcome::fails), remove("gone", Outcome::fails)},
       {"start/a.log"}},
      {"links are judged, never entered, and go without what they lead to",
       {{Kind::folder, "outside/dir"}, {Kind::file, "outside/dir/y.log"}, {Kind::file, "outside/f.log"},
        {Kind::link, "start/ln", "outside/dir"}, {Kind::link, "start/lf", "outside/f.log"},
        {Kind::link, "start/dangling", "outside/none"}, {Kind::file, "start/a.log"}},
       {list("a.log dangling lf ln"), enter("ln", Outcome::notAFolder), enter("lf", Outcome::notAFolder),
        enter("a.log", Outcome::notAFolder), depth(1), status("ln", Outcome::ok), status("lf", Outcome::ok),
        status("dangling", Outcome::fails), remove("ln", Outcome::either), remove("lf", Outcome::either),
        remove("dangling", Outcome::either)},
       {"outside/dir/y.log", "outside/f.log"}},
      {"nothing is served once the start is left",
       {{Kind::folder, "start/sub"}, {Kind::file, "start/a.log"}},
       {leave(), depth(0), listFails(), status("a.log", Outcome::fails), remove("a.log", Outcome::fails),
        enter("sub", Outcome::notAFolder), depth(0), atWorkingDirectory(Outcome::no)},
       {"start/sub", "start/a.log"},
       {},
       true},
  };
  Case refused{"names that are not one listed name are refused and touch nothing",
               {{Kind::folder, "start/sub"}, {Kind::file, "start/sub/x.log"}, {Kind::file, "start/a.log"},
                {Kind::file, "outside/f.log"}},
               refusedEverywhere(kNotOneName),
               {"start/sub/x.log", "start/a.log", "outside/f.log"},
               {},
               true};
  for (const Step& step : {enter("sub", Outcome::folder), remove("../a.log", Outcome::fails),
                           status("../a.log", Outcome::fails), depth(2)}) {
    refused.steps.push_back(step);
  }
  all.push_back(std::move(refused));
  return all;
}

enum class Where { inMemory, onDisk };

class FolderStackContract : public ::testing::TestWithParam<Where> {
 protected:
  std::unique_ptr<Place> place() {
    if (GetParam() == Where::inMemory) return std::make_unique<InMemory>();
    const std::optional<fs::path> root = OnDisk::root();
    if (!root) {
      ADD_FAILURE() << "run only in " << testing_fs::ownFolderName("folder-stack-contract") << "/start, as ctest does";
      return nullptr;
    }
    return std::make_unique<OnDisk>(*root);
  }
};

TEST_P(FolderStackContract, EveryCase) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<Place> where = place();
    if (!where) return;
    for (const Item& item : c.tree) where->add(item);
    if (needsLinks(c) && !where->canMakeLinks()) {
      std::cout << "[ skipped  ] links cannot be made here: " << c.what << '\n';
      continue;
    }
    platform::FolderStack& stack = where->stack(c.breaksTheContract);
    bool taken = true;
    for (std::size_t i = 0; i < c.steps.size() && taken; ++i) taken = run(stack, *where, c.steps[i]);
    if (!taken) {
      std::cout << "[ skipped  ] another process's change cannot be made here from within: " << c.what << '\n';
      continue;
    }
    for (const std::string& path : c.present) EXPECT_TRUE(where->exists(path)) << path << " is gone";
    for (const std::string& path : c.absent) EXPECT_FALSE(where->exists(path)) << path << " is still there";
  }
}

INSTANTIATE_TEST_SUITE_P(Stacks, FolderStackContract, ::testing::Values(Where::inMemory, Where::onDisk),
                         [](const ::testing::TestParamInfo<Where>& where) {
                           return where.param == Where::inMemory ? std::string("InMemory") : std::string("System");
                         });

}  // namespace
