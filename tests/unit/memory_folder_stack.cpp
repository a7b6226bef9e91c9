/*
 * Keeps a tree of shared nodes and a stack of folders held in it, so that a sweep can run, fail on
 * demand and be checked without a disk. start puts the first folder on the stack, enter adds one,
 * and leave or leaveAndRemove takes the top one off. Names are looked up in the node on top, so
 * list has to run there before an entry can be entered or removed. The full path, one string that
 * grows and shrinks with the stack, serves the log and is the key to the faults and swaps.
 */
#include "memory_folder_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace testing_fs {
namespace {

// Calls fn for each element of a "/"-separated path.
template <typename Fn>
bool forEachElement(std::string_view path, Fn fn) {
  // Empty elements are skipped, so "/a//b/" gives a and b, and "/" gives none and returns true.
  // The walk stops with false as soon as fn returns false.
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && !fn(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// What the system's stacks take as one name: no separator (a backslash is one only on Windows,
// whose listings never give it), no NUL, and not a name of the folder itself or its parent.
bool isOneName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the set; built from the bare literal, the view would
  // end at it and hold the slash alone.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The error code of a call refused for breaking the contract.
constexpr long kRefused = EINVAL;

// Tells a broken contract from a listed name that has since gone, which entryOf reports as ENOENT.
// Callers return on a refusal before they record, so refused calls stay out of the log.
bool isRefusal(const platform::MaybeError& failure) { return failure && failure->code == kRefused; }

}  // namespace

MemoryFolderStack::MemoryFolderStack() : root_(std::make_shared<Node>()) {}

MemoryFolderStack::~MemoryFolderStack() {
  // A deep tree is let go of from the bottom up, so its destruction needs no deep recursion.
  std::vector<std::shared_ptr<Node>> pending{root_};
  // With these references dropped, pending owns the root. Each node below hands its children to
  // pending before it dies, so it has no subtree left to destroy.
  root_.reset();
  held_.clear();
  while (!pending.empty()) {
    std::shared_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    for (auto& [name, child] : node->children) pending.push_back(std::move(child));
  }
}

// Links are not followed, and a path through a file or a link finds nothing. "/" gives the root,
// since it has no elements to walk; a relative or empty path gives null.
std::shared_ptr<MemoryFolderStack::Node> MemoryFolderStack::find(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  std::shared_ptr<Node> node = root_;
  const bool found = forEachElement(path, [&](std::string_view name) {
    if (node->kind != Node::Kind::folder && node->kind != Node::Kind::mountPoint) return false;
    const auto child = node->children.find(name);
    if (child == node->children.end()) return false;
    node = child->second;
    return true;
  });
  return found ? node : nullptr;
}

// Missing parents are created as folders, the default kind. An entry already there keeps its node
// and children and just changes kind.
MemoryFolderStack::Node& MemoryFolderStack::add(std::string_view path, Node::Kind kind) {
  Node* node = root_.get();
  forEachElement(path, [&](std::string_view name) {
    auto& slot = node->children[std::string(name)];
    if (!slot) slot = std::make_shared<Node>();
    node = slot.get();
    return true;
  });
  node->kind = kind;
  return *node;
}

void MemoryFolderStack::erase(std::string_view path) {
  // "/a/b" cuts at 2 into the parent "/a" and the name "b"; "/a" cuts at 0, where the parent would
  // be empty, so "/" stands in. A folder erased while held lives on through the stack's own
  // reference.
  const std::size_t cut = path.rfind('/');
  if (const std::shared_ptr<Node> parent = find(cut == 0 ? "/" : path.substr(0, cut))) {
    parent->children.erase(std::string(path.substr(cut + 1)));
  }
}

void MemoryFolderStack::addFolder(std::string_view path) { add(path, Node::Kind::folder); }
void MemoryFolderStack::addFile(std::string_view path) { add(path, Node::Kind::file); }
void MemoryFolderStack::addLink(std::string_view path, std::string_view target) {
  add(path, Node::Kind::link).target = std::string(target);
}
void MemoryFolderStack::replaceWithFile(std::string_view path) {
  // Erased first because add would reuse the old node, children included. A stack holding the old
  // folder goes on seeing the old node.
  erase(path);
  addFile(path);
}
void MemoryFolderStack::replaceWithFolder(std::string_view path) {
  erase(path);
  addFolder(path);
}
void MemoryFolderStack::replaceWithLink(std::string_view path, std::string_view target) {
  erase(path);
  addLink(path, target);
}
void MemoryFolderStack::addMountPoint(std::string_view path) { add(path, Node::Kind::mountPoint); }

void MemoryFolderStack::start(std::string_view path) {
  held_.clear();
  heldPath_ = path;
  // A directory set before start is kept, and so is the first start's on a later start.
  if (cwd_.empty()) cwd_ = path;
  const std::shared_ptr<Node> node = find(path);
  if (node && node->kind == Node::Kind::folder) held_.push_back({node, heldPath_.size()});
}

bool MemoryFolderStack::exists(std::string_view path) const { return find(path) != nullptr; }

void MemoryFolderStack::collect(const Node& node, const std::string& path, std::vector<std::string>& out) {
  // A parent comes before its children, and siblings follow the map's order.
  for (const auto& [name, child] : node.children) {
    const std::string childPath = path + "/" + name;
    out.push_back(childPath);
    collect(*child, childPath, out);
  }
}

std::vector<std::string> MemoryFolderStack::paths() const {
  std::vector<std::string> out;
  collect(*root_, "", out);
  return out;
}

void MemoryFolderStack::record(std::string_view what, std::string_view path) {
  if (keepLog_) log_.push_back(std::string(what) + (path.empty() ? "" : " ") + std::string(path));
}

bool MemoryFolderStack::touched(std::string_view path) const {
  return std::any_of(log_.begin(), log_.end(), [path](std::string_view line) {
    // The path is sought by " /" because an operation may itself contain spaces, as "leave and
    // remove /a/b" does. The check after the prefix lets "/a" match "/a/b" but not "/ab".
    const std::size_t named = line.find(" /");
    if (named == std::string_view::npos) return false;
    line.remove_prefix(named + 1);
    return line.starts_with(path) && (line.size() == path.size() || line[path.size()] == '/');
  });
}

// A view into heldPath_, so callers that go on to change the stack copy it first. It is empty when
// nothing is held.
std::string_view MemoryFolderStack::topPath() const { return std::string_view(heldPath_).substr(0, held_.empty() ? 0 : held_.back().pathEnd); }

std::string MemoryFolderStack::pathOf(std::string_view name) const {
  std::string path(topPath());
  // Avoids a double slash below the root: "/" and "a" give "/a", which must equal the keys of the
  // faults and swaps.
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

platform::SystemError MemoryFolderStack::refuse(const char* operation, std::string_view name) {
  ++refusals_;
  if (!refusalsExpected_) {
    ADD_FAILURE() << operation << " of \"" << name << "\" breaks the folder stack's contract (depth " << held_.size() << ")";
  }
  return platform::SystemError{operation, std::string(name), kRefused};
}

// Null comes with one of two failures: EINVAL for a call that breaks the contract, ENOENT for a
// listed name no longer in the folder.
std::shared_ptr<MemoryFolderStack::Node> MemoryFolderStack::entryOf(std::string_view name, const char* operation,
                                                                  platform::MaybeError& failure) {
  // Windows reaches a name it forbids only through what its listing told, so no stack is asked
  // about a name its folder's latest listing did not give.
  if (held_.empty() || !isOneName(name) || !held_.back().listed.contains(name)) {
    failure = refuse(operation, name);
    return nullptr;
  }
  if (const std::shared_ptr<Node>& folder = held_.back().node) {
    if (const auto child = folder->children.find(name); child != folder->children.end()) return child->second;
  }
  failure = platform::SystemError{operation, pathOf(name), ENOENT};
  return nullptr;
}

platform::Listing MemoryFolderStack::list() {
  if (held_.empty()) return platform::Listing(refuse("list", {}));
  held_.back().listed.clear();  // a listing that fails gives no names
  const std::string dir(topPath());
  record("list", dir);
  const std::shared_ptr<Node>& node = held_.back().node;
  if (!node) return platform::Listing(platform::SystemError{"open", dir, ENOENT});
  if (failingListings_.count(dir)) return platform::Listing(platform::SystemError{"list", dir, EIO});
  std::vector<std::pair<std::string, bool>> entries;
  for (const auto& [name, child] : node->children) entries.emplace_back(name, child->kind == Node::Kind::folder || child->kind == Node::Kind::mountPoint);
  // Added after entries was filled, so this listing does not give the file, yet it makes the
  // folder non-empty and its removal fails with EBUSY.
  if (const auto late = lateFiles_.find(dir); late != lateFiles_.end()) addFile(dir + "/" + late->second);
  // The system's own order is not sorted; reverse it so the sweep's sorting shows.
  platform::Listing listing;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    listing.add(entry->first, entry->second);
    held_.back().listed.insert(entry->first);
  }
  return listing;
}

platform::Entered MemoryFolderStack::enter(std::string_view name) {
  platform::MaybeError failure;
  const std::shared_ptr<Node> node = entryOf(name, "enter", failure);
  if (isRefusal(failure)) return platform::Entered::notAFolder;
  const std::string path = pathOf(name);
  record("enter", path);
  // Turns away files, links and mount points. A listed name that has vanished has no node and
  // passes: it is held without one, and the next list reports ENOENT.
  if (node && node->kind != Node::Kind::folder) return platform::Entered::notAFolder;
  heldPath_ = path;
  // A folder that cannot be opened is held all the same, as one that cannot be listed.
  held_.push_back({failingEntries_.count(path) ? nullptr : node, heldPath_.size()});
  return platform::Entered::folder;
}

platform::MaybeFailure MemoryFolderStack::removeReachable(std::string_view name, const char* operation, bool onlyAFolder) {
  platform::MaybeError failure;
  const std::shared_ptr<Node> node = entryOf(name, operation, failure);
  if (isRefusal(failure)) return platform::Failure{failure->code};
  const std::string path = pathOf(name);
  record(operation, path);
  // A link whose target is not in the tree counts as leading nowhere and stays in place.
  if (!node || failingStatus_.count(path) || (node->kind == Node::Kind::link && !find(node->target))) return platform::Failure{ENOENT};
  if (onlyAFolder && node->kind != Node::Kind::folder) return platform::Failure{ENOTDIR};
  if (failingRemovals_.count(path) || !node->children.empty() || node->kind == Node::Kind::mountPoint) return platform::Failure{EBUSY};
  // The name stays in the folder's listed set, so asking for it again gives ENOENT and not a
  // refusal.
  held_.back().node->children.erase(std::string(name));
  removed_.push_back(path);
  swapIfTriggered(path);
  return {};
}

platform::MaybeFailure MemoryFolderStack::removeIfReachable(std::string_view name) { return removeReachable(name, "remove", false); }

void MemoryFolderStack::pop() {
  held_.pop_back();
  // topPath already speaks of the new top here: from "/a/b" with a parent ending at 2, "/a"
  // remains. Once the stack is empty the path is too.
  heldPath_.resize(topPath().size());
}

void MemoryFolderStack::leave() {
  if (held_.empty()) {
    refuse("leave", {});
    return;
  }
  record("leave", topPath());
  pop();
}

// The start, let go of and never removed, is logged as left.
platform::MaybeFailure MemoryFolderStack::leaveAndRemove() {
  if (held_.empty()) return platform::Failure{refuse("leave and remove", {}).code};
  // Copied because pop cuts heldPath_. The pop comes first so that the parent is on top when the
  // name is looked up; the folder is therefore let go of even if its removal then fails.
  const std::string path(topPath());
  pop();
  if (held_.empty()) {
    record("leave", path);
    return platform::Failure{EBUSY};  // the start is never removed
  }
  return removeReachable(std::string_view(path).substr(path.rfind('/') + 1), "leave and remove", true);
}

bool MemoryFolderStack::isWorkingDirectory() {
  if (held_.empty()) {
    refuse("cwd", {});
    return false;
  }
  record("cwd", {});
  // Compares text alone, so a working directory set as "/a/" does not match a held "/a".
  return cwd_ == topPath();
}

void MemoryFolderStack::swapIfTriggered(const std::string& removed) {
  if (const auto swap = swaps_.find(removed); swap != swaps_.end()) {
    // Swaps are not used up: removing the same path again triggers them again. If one trigger has
    // both kinds for the same path, the file is placed last and remains.
    const auto [path, target] = swap->second;
    erase(path);
    addLink(path, target);
  }
  if (const auto swap = fileSwaps_.find(removed); swap != fileSwaps_.end()) replaceWithFile(std::string(swap->second));
}

}  // namespace testing_fs
