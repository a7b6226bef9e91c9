#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace platform {

// The entries of one folder as its listing gave them, but for "." and "..". Every name lives in
// one shared buffer, so a folder of a million entries costs its names' bytes and a few words
// each, not one allocation per name.
class Listing {
 public:
  Listing() = default;
  explicit Listing(SystemError failed) : error(std::move(failed)) {}

  // isFolder is true only for a real folder: a link or junction to a folder is never one, so a
  // sweep cannot be carried out of its tree.
  void add(std::string_view name, bool isFolder);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view name(std::size_t i) const { return std::string_view(names_).substr(entries_[i].start, entries_[i].length); }
  bool isFolder(std::size_t i) const { return entries_[i].isFolder; }
  // Puts the entries in ascending order of their names' bytes, a name before every longer name
  // it begins.
  void sortByName();

  // When set, the listing failed and holds no entries: a listing that fails part way drops
  // what it had read.
  MaybeError error;

 private:
  struct Entry {
    std::size_t start;
    std::uint32_t length;
    bool isFolder;
  };
  std::string names_;
  std::vector<Entry> entries_;
};

}  // namespace platform
