#include "clean/clean.h"

#include <utility>
#include <vector>

#include "clean/removal_rule.h"

namespace clean {
namespace {

// One held folder being swept: its listing, read whole and sorted, and how far the sweep has
// got through it. The entry before next is the one being handled, the folder above if any.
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

// Once every entry of the folder on top is handled: it is let go of, and removed unless it is
// the working directory or the start, which has no held folder left to be removed from.
void finishFolder(platform::FolderStack& folders, std::vector<Frame>& frames) {
  const bool keep = folders.isWorkingDirectory();
  folders.leave();
  frames.pop_back();
  if (keep || frames.empty()) return;
  const Frame& parent = frames.back();
  processDir(folders, parent.listing.name(parent.next - 1));
}

// Removes the entry name of the folder on top if it still leads somewhere; reports only a
// failed status query.
platform::MaybeError removeIfReachable(platform::FolderStack& folders, std::string_view name) {
  if (platform::MaybeError failed = folders.queryStatus(name)) return failed;
  folders.remove(name);  // an entry that cannot go (in use, denied, not empty) stays, silently
  return {};
}

}  // namespace

// The walk keeps its own stack, in step with the held folders, instead of recursing, so no
// depth the file system can hold exhausts the thread's stack. The order of effects is that of
// the plain recursion.
void Uninstall(platform::FolderStack& folders) {
  if (folders.depth() == 0) return;  // no start folder: nothing is listed, nothing goes
  std::vector<Frame> frames;
  frames.push_back(frameOf(folders));
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.next == top.listing.size()) {
      finishFolder(folders, frames);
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

platform::MaybeError processFile(platform::FolderStack& folders, std::string_view name) {
  if (!isSelected(name)) return {};
  return removeIfReachable(folders, name);
}

platform::MaybeError processDir(platform::FolderStack& folders, std::string_view name) {
  return removeIfReachable(folders, name);
}

}  // namespace clean
