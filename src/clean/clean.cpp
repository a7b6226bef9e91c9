#include "clean/clean.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "clean/removal_rule.h"

namespace clean {
namespace {

// One folder being swept: its listing, read whole and sorted, and how far the sweep has got.
struct Frame {
  std::string dir;
  std::vector<platform::DirectoryEntry> entries;
  std::size_t next = 0;
};

Frame openFrame(platform::FileSystem& fs, std::string dir) {
  platform::Listing listing = fs.list(dir);
  // std::string compares as unsigned bytes, which is the order the sweep promises.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) { return a.name < b.name; });
  return Frame{std::move(dir), std::move(listing.entries)};
}

void finishFolder(platform::FileSystem& fs, const std::string& dir) {
  if (fs.currentDirectory() == dir) return;  // the starting folder always stays
  processDir(fs, dir);
}

}  // namespace

// The walk keeps its own stack instead of recursing, so no depth the file system can hold
// exhausts the thread's stack; the order of effects is that of the plain recursion.
void Uninstall(platform::FileSystem& fs, const std::string& dir) {
  std::vector<Frame> stack;
  stack.push_back(openFrame(fs, dir));
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.entries.size()) {
      finishFolder(fs, top.dir);
      stack.pop_back();
      continue;
    }
    const platform::DirectoryEntry& entry = top.entries[top.next++];
    std::string child = fs.join(top.dir, entry.name);
    if (entry.isFolder) {
      stack.push_back(openFrame(fs, std::move(child)));  // top is not used past this point
    } else {
      processFile(fs, child);
    }
  }
}

platform::MaybeError processDir(platform::FileSystem& fs, const std::string& dir) {
  return removeIfReachable(fs, dir);
}

}  // namespace clean
