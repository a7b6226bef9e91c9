/*
 * Keeps a tree of nodes in memory and answers listing, status and removal calls from it by
 * absolute path, so a sweep can be tested with chosen faults. Each of these calls is logged first
 * and then resolved through find, which remembers the last node it reached in a cursor. Parents
 * own their children, so code that erases a node must move the cursor off it before the next
 * look-up. Removal is also where a planned swap for a link takes place.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cerrno>

namespace testing_fs {
namespace {

// Calls fn for each element of a "/"-separated path.
template <typename Fn>
bool forEachElement(std::string_view path, Fn fn) {
  // Empty elements are skipped, so "//a/" gives just "a", and "/" gives nothing and returns true.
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

std::size_t elementCount(std::string_view path) {
  std::size_t count = 0;
  // The count just raised is never zero, so it reads as true and the walk goes on to the end.
  forEachElement(path, [&](std::string_view) { return ++count; });
  return count;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : cursorPath_("/"), cursor_(&root_) {}

MemoryFileSystem::Node* MemoryFileSystem::find(std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  Node* node = &root_;
  std::string_view rest = path;
  // The character after the shared prefix must be a slash: with the cursor at /a/b, /a/b/c starts
  // there with "/c" left over, but /a/bc does not. The root needs its own test because its path
  // already ends in the slash.
  if (path.starts_with(cursorPath_) && (path.size() == cursorPath_.size() || path[cursorPath_.size()] == '/' || cursorPath_ == "/")) {
    node = cursor_;
    rest = path.substr(cursorPath_.size());
  } else if (std::string_view(cursorPath_).starts_with(path) && cursorPath_[path.size()] == '/') {
    node = cursor_;
    // Climbs one parent for each element the cursor lies deeper: from /a/b/c to /a the leftover
    // "/b/c" has two elements, so two steps up.
    for (std::size_t up = elementCount(std::string_view(cursorPath_).substr(path.size())); up > 0; --up) node = node->parent;
    rest = {};
  }
  const bool found = forEachElement(rest, [&](std::string_view name) {
    if (node->kind != Node::Kind::folder) return false;
    const auto child = node->children.find(name);
    if (child == node->children.end()) return false;
    node = child->second.get();
    return true;
  });
  // A failed look-up leaves the cursor where it was, still on an existing node.
  if (!found) return nullptr;
  cursorPath_ = std::string(path);
  cursor_ = node;
  return node;
}

// Creates missing parents as folders, the default kind of a node. A node already there keeps its
// children and only changes its kind. The cursor stays valid, since adding to the map moves no
// node.
MemoryFileSystem::Node* MemoryFileSystem::add(std::string_view path, Node::Kind kind) {
  Node* node = &root_;
  forEachElement(path, [&](std::string_view name) {
    auto& slot = node->children[std::string(name)];
    if (!slot) {
      slot = std::make_unique<Node>();
      slot->parent = node;
    }
    node = slot.get();
    return true;
  });
  node->kind = kind;
  return node;
}

void MemoryFileSystem::addFolder(std::string_view path) { add(path, Node::Kind::folder); }
void MemoryFileSystem::addFile(std::string_view path) { add(path, Node::Kind::file); }
void MemoryFileSystem::addLink(std::string_view path, std::string_view target) {
  add(path, Node::Kind::link)->target = std::string(target);
}

bool MemoryFileSystem::exists(std::string_view path) { return find(path) != nullptr; }

// Depth first: a folder comes right before its contents, and siblings come in name order.
void MemoryFileSystem::collect(const Node& node, const std::string& path, std::vector<std::string>& out) {
  for (const auto& [name, child] : node.children) {
    const std::string childPath = path + "/" + name;
    out.push_back(childPath);
    collect(*child, childPath, out);
  }
}

std::vector<std::string> MemoryFileSystem::paths() const {
  std::vector<std::string> out;
  collect(root_, "", out);
  return out;
}

void MemoryFileSystem::record(std::string_view what, std::string_view path) {
  if (keepLog_) log_.push_back(std::string(what) + (path.empty() ? "" : " ") + std::string(path));
}

platform::Listing MemoryFileSystem::list(const std::string& dir) {
  record("list", dir);
  Node* node = find(dir);
  if (!node) return {{}, platform::SystemError{"list", dir, ENOENT}};
  if (node->kind != Node::Kind::folder) return {{}, platform::SystemError{"list", dir, ENOTDIR}, true};
  if (failingListings_.count(dir)) return {{}, platform::SystemError{"list", dir, EIO}};
  platform::Listing listing;
  for (const auto& [name, child] : node->children) listing.entries.push_back({name, child->kind == Node::Kind::folder});
  // The entries are already copied, so this listing lacks the late file, while a later look-up or
  // listing finds it.
  if (const auto late = lateFiles_.find(dir); late != lateFiles_.end()) addFile(dir + "/" + late->second);
  // The system's own order is not sorted; reverse it so the sweep's sorting shows.
  std::reverse(listing.entries.begin(), listing.entries.end());
  return listing;
}

platform::MaybeError MemoryFileSystem::queryStatus(const std::string& path) {
  record("status", path);
  Node* node = find(path);
  // Follows one link only. A target that does not exist leaves a null node and so ends in ENOENT,
  // reported under the path asked for.
  if (node && node->kind == Node::Kind::link) node = find(node->target);
  if (!node || failingStatus_.count(path)) return platform::SystemError{"status", path, ENOENT};
  return {};
}

platform::MaybeError MemoryFileSystem::remove(const std::string& path) {
  record("remove", path);
  Node* node = find(path);
  if (!node || node == &root_) return platform::SystemError{"remove", path, ENOENT};
  // A folder that still has children is refused like a planned fault, so contents must be removed
  // first.
  if (failingRemovals_.count(path) || !node->children.empty()) return platform::SystemError{"remove", path, EBUSY};
  const std::size_t cut = path.rfind('/');
  Node* parent = node->parent;
  parent->children.erase(path.substr(cut + 1));
  // The look-up left the cursor on the node just destroyed, so it moves to the parent: for /a/b
  // that is /a, and for /a, where cut is 0, it is the root.
  cursorPath_ = cut == 0 ? "/" : path.substr(0, cut);
  cursor_ = parent;
  swapIfTriggered(path);
  return {};
}

void MemoryFileSystem::swapIfTriggered(const std::string& removed) {
  const auto swap = swaps_.find(removed);
  if (swap == swaps_.end()) return;
  // Both texts are copied out, and the swap stays registered, so it would happen again if the same
  // path were removed again.
  const auto [path, target] = swap->second;
  Node* node = find(path);
  if (node) node->parent->children.erase(path.substr(path.rfind('/') + 1));
  addLink(path, target);
  cursorPath_.assign(1, '/');  // (a plain "/" here trips a false -Wrestrict in GCC 12)
  // The look-up may have put the cursor on the node erased above, so it starts again from the
  // root.
  cursor_ = &root_;
}

std::string MemoryFileSystem::currentDirectory() {
  record("cwd", {});
  return cwd_;
}

void MemoryFileSystem::appendChild(std::string& path, std::string_view name) const {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

}  // namespace testing_fs
