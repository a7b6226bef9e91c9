#include "clean/clean.h"

#include <utility>
#include <vector>

#include "clean/removal_rule.h"

namespace clean {
namespace {

// One held folder being swept: its listing, read whole and sorted, and how far the sweep has
// got through it.
struct Frame {
  platform::ListedNames listing;
  std::size_t next = 0;
};

Frame frameOf(platform::FolderStack& folders) {
  platform::Listing listing = folders.list();  // a folder that cannot be listed is swept as empty
  listing.sortByName();
  // Only the names are kept: a deep path holds one frame per level.
  return Frame{std::move(static_cast<platform::ListedNames&>(listing))};
}

}  // namespace

// The walk keeps its own stack, in step with the held folders, instead of recursing, so no
// depth the file system can hold exhausts the thread's stack. The order of effects is that of
// the plain recursion. A failure is passed over: an entry that cannot go (gone, in use, denied,
// not empty) stays, and nothing reads why.
void Uninstall(platform::FolderStack& folders) {
  if (folders.depth() == 0) return;  // no start folder: nothing is listed, nothing goes
  std::vector<Frame> frames;
  frames.push_back(frameOf(folders));
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.next == top.listing.size()) {
      processDir(folders);
      frames.pop_back();
      continue;
    }
    const std::size_t entry = top.next++;
    const std::string_view name = top.listing.name(entry);
    if (!top.listing.isFolder(entry) || folders.enter(name) == platform::Entered::notAFolder) {
      processFile(folders, name);  // a folder that changed since its listing is judged as what it is now
      continue;
    }
    frames.push_back(frameOf(folders));  // top and name are not used past this point
  }
}

void processFile(platform::FolderStack& folders, std::string_view name) {
  if (isSelected(name)) folders.removeIfReachable(name);
}

// The start has no held folder left to be removed from.
void processDir(platform::FolderStack& folders) {
  if (folders.depth() == 1 || folders.isWorkingDirectory()) {
    folders.leave();
  } else {
    folders.leaveAndRemove();
  }
}

}  // namespace clean
