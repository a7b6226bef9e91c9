#include "platform/listing.h"

#include <algorithm>

namespace platform {

void Listing::add(std::string_view name, bool isFolder) {
  entries_.push_back({names_.size(), static_cast<std::uint32_t>(name.size()), isFolder});
  names_.append(name);
}

void Listing::sortByName() {
  // string_view compares as unsigned bytes, which is the order the sweep promises.
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
    return std::string_view(names_).substr(a.start, a.length) < std::string_view(names_).substr(b.start, b.length);
  });
}

}  // namespace platform
