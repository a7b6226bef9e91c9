#include "platform/listing.h"

#include <algorithm>

namespace platform {

void ListedNames::add(std::string_view name, bool isFolder) {
  const auto length = static_cast<std::uint32_t>(name.size());
  entries_.push_back({static_cast<std::uint32_t>(names_.size()), length | (isFolder ? kFolderBit : 0)});
  names_.append(name);
}

void ListedNames::sortByName() {
  // string_view compares as unsigned bytes, which is the order the sweep promises.
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) { return nameOf(a) < nameOf(b); });
}

}  // namespace platform
