#include "platform/walk/listing.h"

#include <algorithm>

namespace platform {
namespace {

// A head is the name's length doubled, plus one for a folder, seven bits to a byte, the lowest
// first, each but the last with its top bit set: one byte for a name below 64 bytes, two for
// any name a system allows.
constexpr unsigned char kMoreBit = 0x80;

struct Head {
  std::size_t value = 0;
  std::size_t bytes = 0;
};

Head headAt(const char* place) {
  Head head;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(place[head.bytes++]);
    head.value |= static_cast<std::size_t>(byte & ~kMoreBit) << shift;
    if (!(byte & kMoreBit)) return head;
  }
}

std::string headOf(std::size_t value) {
  std::string head;
  for (; value >= kMoreBit; value >>= 7) head += static_cast<char>((value & ~kMoreBit) | kMoreBit);
  head += static_cast<char>(value);
  return head;
}

}  // namespace

void ListedNames::add(std::string_view name, bool isFolder) {
  const std::string head = headOf(name.size() * 2 + (isFolder ? 1 : 0));
  std::string& block = blockWithRoomFor(head.size() + name.size());
  heads_.push_back(static_cast<Place>((blocks_.size() - 1) << kBlockShift | block.size()));
  block += head;
  block += name;
}

std::string& ListedNames::blockWithRoomFor(std::size_t bytes) {
  // A full block is never grown, only the first while it is small: growing copies, and a
  // copy holds the block twice.
  if (blocks_.empty() || (!blocks_.back().empty() && blocks_.back().size() + bytes > kBlockBytes)) {
    blocks_.emplace_back();
    if (blocks_.size() > 1) blocks_.back().reserve(kBlockBytes);
  }
  std::string& block = blocks_.back();
  if (block.size() + bytes > block.capacity()) block.reserve(std::min(kBlockBytes, 2 * block.capacity()));
  return block;
}

std::string_view ListedNames::nameAt(Place place) const {
  const char* where = at(place);
  const Head head = headAt(where);
  return std::string_view(where + head.bytes, head.value / 2);
}

std::string_view ListedNames::name(std::size_t i) const { return nameAt(heads_[i]); }

bool ListedNames::isFolder(std::size_t i) const { return headAt(at(heads_[i])).value % 2 == 1; }

void ListedNames::sortByName() {
  // string_view compares as unsigned bytes, which is the order the sweep promises.
  std::sort(heads_.begin(), heads_.end(), [this](Place a, Place b) { return nameAt(a) < nameAt(b); });
}

}  // namespace platform
