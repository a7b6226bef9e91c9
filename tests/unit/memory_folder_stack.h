#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walk/folder_stack.h"

namespace testing_fs {

// A file system in memory, swept through the same folder stack as the system's: "/"-separated
// absolute paths for building it, faults on demand, and a log of every call in order, each
// entry by its full path ("list /a", "enter /a/b", "remove /a/b", "leave /a/b",
// "leave and remove /a/b", "cwd"). It keeps the stack's contract as the system's stacks do, and a call that breaks it (a
// name that is not one name, or not one of the latest listing of the folder on top; a call on
// an empty stack) is refused and fails the running test, unless refusals were expected.
class MemoryFolderStack final : public platform::FolderStack {
 public:
  MemoryFolderStack();
  ~MemoryFolderStack() override;

  void addFolder(std::string_view path);
  void addFile(std::string_view path);
  // A link is never a folder; its status follows it to target.
  void addLink(std::string_view path, std::string_view target);
  // A folder with another file system mounted on it: listed as a folder, never entered.
  void addMountPoint(std::string_view path);
  // Holds the folder at path as the start, as the system's stack holds the working directory;
  // the working directory's text is path too unless set otherwise. A path that is not a folder
  // leaves the stack empty.
  void start(std::string_view path);
  void setCurrentDirectory(std::string cwd) { cwd_ = std::move(cwd); }

  void failListing(std::string path) { failingListings_.insert(std::move(path)); }
  void failEntering(std::string path) { failingEntries_.insert(std::move(path)); }
  // The entry at path leads nowhere, as if it vanished just before its status was queried.
  void failStatus(std::string path) { failingStatus_.insert(std::move(path)); }
  void failRemoval(std::string path) { failingRemovals_.insert(std::move(path)); }
  // Adds a file during the listing of a folder, after the entries were read.
  void addFileWhileListing(std::string folder, std::string file) { lateFiles_[std::move(folder)] = std::move(file); }
  // Another process at work: right after the removal of the entry at trigger, the entry at
  // path is replaced by a link to target.
  void swapForLinkAfterRemoval(std::string trigger, std::string path, std::string target) {
    swaps_[std::move(trigger)] = {std::move(path), std::move(target)};
  }
  // Another process at work: right after the removal of the entry at trigger, the entry at
  // path is replaced by a file.
  void swapForFileAfterRemoval(std::string trigger, std::string path) { fileSwaps_[std::move(trigger)] = std::move(path); }
  // Another process at work now: the entry at path is replaced by a file, an empty folder or a
  // link, or goes.
  void replaceWithFile(std::string_view path);
  void replaceWithFolder(std::string_view path);
  void replaceWithLink(std::string_view path, std::string_view target);
  void vanish(std::string_view path) { erase(path); }
  // Calls that break the contract are refused quietly: for tests of the refusals themselves.
  void expectRefusals() { refusalsExpected_ = true; }
  std::size_t refusals() const { return refusals_; }

  bool exists(std::string_view path) const;
  // Every path in the tree below "/", in byte order.
  std::vector<std::string> paths() const;
  const std::vector<std::string>& log() const { return log_; }
  // Every entry removed, by its full path, in the order it went: the sweep's effects.
  const std::vector<std::string>& removed() const { return removed_; }
  // Whether any call named path or an entry below it.
  bool touched(std::string_view path) const;
  void keepLog(bool keep) { keepLog_ = keep; }

  std::size_t depth() const override { return held_.size(); }
  platform::Listing list() override;
  platform::Entered enter(std::string_view name) override;
  platform::MaybeFailure removeIfReachable(std::string_view name) override;
  void leave() override;
  platform::MaybeFailure leaveAndRemove() override;
  bool isWorkingDirectory() override;

 private:
  struct Node {
    enum class Kind { file, folder, link, mountPoint } kind = Kind::folder;
    std::string target;
    std::map<std::string, std::shared_ptr<Node>, std::less<>> children;
  };
  // A held folder: its node (none when it could not be opened), where its path ends, and the
  // names its latest listing gave, the only ones a call may name.
  struct Held {
    std::shared_ptr<Node> node;
    std::size_t pathEnd;
    std::set<std::string, std::less<>> listed = {};
  };

  std::shared_ptr<Node> find(std::string_view path) const;
  Node& add(std::string_view path, Node::Kind kind);
  void erase(std::string_view path);
  void record(std::string_view what, std::string_view path);
  std::string_view topPath() const;
  std::string pathOf(std::string_view name) const;
  // The entry called name of the folder on top, or why it cannot be reached.
  std::shared_ptr<Node> entryOf(std::string_view name, const char* operation, platform::MaybeError& failure);
  platform::SystemError refuse(const char* operation, std::string_view name);
  // Removes the entry called name of the folder on top when it still leads somewhere, logged as
  // operation; onlyAFolder keeps anything else that took a folder's place.
  platform::MaybeFailure removeReachable(std::string_view name, const char* operation, bool onlyAFolder);
  // Lets go of the folder on top.
  void pop();
  void swapIfTriggered(const std::string& removed);
  static void collect(const Node& node, const std::string& path, std::vector<std::string>& out);

  std::shared_ptr<Node> root_;
  std::vector<Held> held_;
  std::string heldPath_;   // the path of the folder on top; each held folder's is a start of it
  std::string cwd_;
  std::set<std::string, std::less<>> failingListings_, failingEntries_, failingStatus_, failingRemovals_;
  std::map<std::string, std::string, std::less<>> lateFiles_, fileSwaps_;
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> swaps_;
  std::vector<std::string> log_;
  std::vector<std::string> removed_;
  bool keepLog_ = true;
  bool refusalsExpected_ = false;
  std::size_t refusals_ = 0;
};

}  // namespace testing_fs
