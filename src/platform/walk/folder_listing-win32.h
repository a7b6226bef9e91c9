#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/process_facts.h"
#include "platform/walk/listing.h"

namespace platform {

// Under Wine, a listed name that the resolved name of an entry cannot tell from a sibling's: the
// two read alike as the last element of a resolved name ("cache", "cache." and "cache "; "  "
// and "..."). A link to one of them, named like another, resolves as that name would, so among
// them only the file id listed for each tells which entry was opened.
struct Lookalike {
  std::string name;
  LONGLONG id = 0;  // 0: the listing gave none
};

// What a folder's listing tells about reaching its entries later, beyond their names.
struct ListedNaming {
  // Listed names Windows cannot take, mapped to the short alternate names that reach them.
  std::unordered_map<std::string, std::wstring> alternateNames;
  // Under Wine, the listed names that resolve like another listed name.
  std::vector<Lookalike> lookalikes;
};

// Reads open folders with NtQueryDirectoryFile, through one buffer kept for every listing.
class FolderReader {
 public:
  // Reads the folder whole, in the system's order, and replaces naming with what this listing
  // tells. Under Wine the look-alikes are noted too. path only names the folder in an error.
  Listing read(HANDLE folder, std::string_view path, const ProcessFacts& facts, ListedNaming& naming);

 private:
  std::vector<ULONGLONG> buffer_ = std::vector<ULONGLONG>(64 * 1024 / sizeof(ULONGLONG));
  std::vector<LONGLONG> ids_;  // the file ids of the listing being read, in its order
};

}  // namespace platform
