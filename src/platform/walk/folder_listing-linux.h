#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/walk/listing.h"

namespace platform {

// Reads the next records of an open folder into a buffer, laid out as getdents64 lays them
// out: the number of bytes read, 0 at the end, or -1 with errno set.
using ReadRecords = std::function<long(char* buffer, std::size_t size)>;

// Every entry of the open folder but "." and "..", read whole from its start through the
// folder's own descriptor. Where the file system does not tell an entry's type, the entry's
// own status does (links not followed); an entry that has vanished since it was read is
// skipped and the rest of the listing stands. Only a failed read fails the listing.
// dir names the folder in a failure only. buffer takes the records as they are read and is
// kept between listings, so that reading a folder allocates only for the listing itself.
Listing readFolder(int folder, std::string_view dir, std::vector<char>& buffer);
Listing readFolder(int folder, std::string_view dir, std::vector<char>& buffer, const ReadRecords& read);

}  // namespace platform
