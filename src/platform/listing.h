#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

// The entries of one folder as its listing gave them, but for "." and "..". Every name lives in
// one shared buffer, and each entry takes eight bytes besides, so a folder of a million entries
// costs its names' bytes and little more, not one allocation per name.
class ListedNames {
 public:
  // isFolder is true only for a real folder: a link or junction to a folder is never one, so a
  // sweep cannot be carried out of its tree.
  void add(std::string_view name, bool isFolder);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view name(std::size_t i) const { return nameOf(entries_[i]); }
  bool isFolder(std::size_t i) const { return (entries_[i].lengthAndKind & kFolderBit) != 0; }
  // Puts the entries in ascending order of their names' bytes, a name before every longer name
  // it begins.
  void sortByName();

 private:
  // No listing holds 4 GiB of names: a folder's names are a few hundred bytes each at most.
  static constexpr std::uint32_t kFolderBit = 0x80000000u;
  struct Entry {
    std::uint32_t start;
    std::uint32_t lengthAndKind;
  };
  static std::size_t lengthOf(const Entry& entry) { return entry.lengthAndKind & ~kFolderBit; }
  std::string_view nameOf(const Entry& entry) const { return std::string_view(names_).substr(entry.start, lengthOf(entry)); }

  std::string names_;
  std::vector<Entry> entries_;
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
