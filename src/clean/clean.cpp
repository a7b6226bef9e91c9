#include "clean/clean.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "clean/removal_rule.h"

namespace clean {
namespace {

// One folder being swept: where its path ends in the shared path buffer, its listing (read
// whole and sorted), and how far the sweep has got through it.
struct Frame {
  std::size_t pathLength = 0;
  std::vector<platform::DirectoryEntry> entries;
  std::size_t next = 0;
};

Frame frameOf(const std::string& dir, platform::Listing listing) {
  // std::string compares as unsigned bytes, which is the order the sweep promises.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) { return a.name < b.name; });
  return Frame{dir.size(), std::move(listing.entries)};
}

void finishFolder(platform::FileSystem& fs, const std::string& dir) {
  if (fs.currentDirectory() == dir) return;  // the starting folder always stays
  processDir(fs, dir);
}

}  // namespace

// The walk keeps its own stack instead of recursing, so no depth the file system can hold
// exhausts the thread's stack, and one path buffer grows and shrinks with it, so a deep tree
// costs memory for its deepest path, not for every level's copy. The order of effects is that
// of the plain recursion.
void Uninstall(platform::FileSystem& fs, const std::string& dir) {
  std::string path = dir;
  std::vector<Frame> stack;
  stack.push_back(frameOf(path, fs.list(path)));  // the start is the working directory: a folder
  while (!stack.empty()) {
    Frame& top = stack.back();
    path.resize(top.pathLength);
    if (top.next == top.entries.size()) {
      finishFolder(fs, path);
      stack.pop_back();
      continue;
    }
    const platform::DirectoryEntry& entry = top.entries[top.next++];
    fs.appendChild(path, entry.name);
    if (!entry.isFolder) {
      processFile(fs, path);
      continue;
    }
    platform::Listing listing = fs.list(path);  // top and entry are not used past this point
    if (listing.notAFolder) {
      processFile(fs, path);  // it changed since its folder was listed: judged as what it is now
    } else {
      stack.push_back(frameOf(path, std::move(listing)));
    }
  }
}

platform::MaybeError processDir(platform::FileSystem& fs, const std::string& dir) {
  return removeIfReachable(fs, dir);
}

}  // namespace clean
