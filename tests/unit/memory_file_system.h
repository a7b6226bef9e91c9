#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace testing_fs {

// A file system in memory for sweeping without a disk: "/"-separated absolute paths, faults on
// demand, and a log of every call in order ("list /a", "status /a/b", "remove /a/b", "cwd").
class MemoryFileSystem final : public platform::FileSystem {
 public:
  MemoryFileSystem();

  void addFolder(std::string_view path);
  void addFile(std::string_view path);
  // A link is never a folder; its status follows it to target.
  void addLink(std::string_view path, std::string_view target);
  void setCurrentDirectory(std::string cwd) { cwd_ = std::move(cwd); }

  void failListing(std::string path) { failingListings_.insert(std::move(path)); }
  void failStatus(std::string path) { failingStatus_.insert(std::move(path)); }
  void failRemoval(std::string path) { failingRemovals_.insert(std::move(path)); }
  // Adds a file during the listing of a folder, after the entries were read.
  void addFileWhileListing(std::string folder, std::string file) { lateFiles_[std::move(folder)] = std::move(file); }
  // Another process at work: right after the removal of the entry at trigger, the entry at
  // path is replaced by a link to target.
  void swapForLinkAfterRemoval(std::string trigger, std::string path, std::string target) {
    swaps_[std::move(trigger)] = {std::move(path), std::move(target)};
  }

  bool exists(std::string_view path);
  // Every path in the tree below "/", in byte order.
  std::vector<std::string> paths() const;
  const std::vector<std::string>& log() const { return log_; }
  void keepLog(bool keep) { keepLog_ = keep; }

  platform::Listing list(const std::string& dir) override;
  platform::MaybeError queryStatus(const std::string& path) override;
  platform::MaybeError remove(const std::string& path) override;
  std::string currentDirectory() override;
  void appendChild(std::string& path, std::string_view name) const override;

 private:
  struct Node {
    enum class Kind { file, folder, link } kind = Kind::folder;
    std::string target;
    Node* parent = nullptr;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> children;
  };

  Node* find(std::string_view path);
  Node* add(std::string_view path, Node::Kind kind);
  void record(std::string_view what, std::string_view path);
  static void collect(const Node& node, const std::string& path, std::vector<std::string>& out);

  Node root_;
  std::string cwd_ = "/";
  std::set<std::string, std::less<>> failingListings_, failingStatus_, failingRemovals_;
  std::map<std::string, std::string, std::less<>> lateFiles_;
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> swaps_;
  void swapIfTriggered(const std::string& removed);
  std::vector<std::string> log_;
  bool keepLog_ = true;
  // The last path found and its node: the sweep moves one level at a time, so most look-ups
  // start from here instead of the root, which keeps very deep trees fast.
  std::string cursorPath_;
  Node* cursor_ = nullptr;
};

}  // namespace testing_fs
