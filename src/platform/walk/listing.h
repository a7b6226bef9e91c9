#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

// The entries of one folder as its listing gave them, but for "." and "..". Each name is kept
// once, behind a head of a byte or two that holds its length and whether it is a folder, in
// blocks that are filled in turn and never moved once full; besides, each entry takes four
// bytes, where its head lies. So a folder of a million entries costs its names' bytes and about
// five more each, and no moment of its reading holds its names twice, as a buffer grown by
// copying would.
class ListedNames {
 public:
  // isFolder is true only for a real folder: a link or junction to a folder is never one, so a
  // sweep cannot be carried out of its tree.
  void add(std::string_view name, bool isFolder);
  std::size_t size() const { return heads_.size(); }
  std::string_view name(std::size_t i) const;
  bool isFolder(std::size_t i) const;
  // Puts the entries in ascending order of their names' bytes, a name before every longer name
  // it begins.
  void sortByName();

 private:
  // Where an entry's head lies: its block, shifted, and where in the block. No listing holds
  // 4 GiB of names: a folder's names are a few hundred bytes each at most.
  using Place = std::uint32_t;
  static constexpr unsigned kBlockShift = 16;
  static constexpr std::size_t kBlockBytes = std::size_t{1} << kBlockShift;

  std::string& blockWithRoomFor(std::size_t bytes);
  const char* at(Place place) const { return blocks_[place >> kBlockShift].data() + (place & (kBlockBytes - 1)); }
  std::string_view nameAt(Place place) const;

  std::vector<std::string> blocks_;
  std::vector<Place> heads_;
};

// A folder's listing: its names, or why it could not be read.
class Listing : public ListedNames {
 public:
  Listing() = default;
  explicit Listing(SystemError failed) : error(std::move(failed)) {}

  // When set, the listing failed and holds no entries: a listing that fails part way drops
  // what it had read.
  MaybeError error;
};

}  // namespace platform
