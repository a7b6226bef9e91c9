#include "platform/walk/folder_listing-linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

enum class Kind { folder, other, vanished };

Kind kindOf(int folder, const char* name, unsigned char type) {
  if (type != DT_UNKNOWN) return type == DT_DIR ? Kind::folder : Kind::other;
  struct stat status;
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) return S_ISDIR(status.st_mode) ? Kind::folder : Kind::other;
  // Any other failure leaves the entry to be judged as a file, whose own calls then fail.
  return errno == ENOENT ? Kind::vanished : Kind::other;
}

Listing failed(const char* operation, std::string_view dir, int code) { return Listing(SystemError{operation, std::string(dir), code}); }

bool isDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Takes the entries out of one batch of records; false when the batch is malformed.
bool takeEntries(int folder, const char* records, std::size_t size, Listing& listing) {
  std::size_t offset = 0;
  while (offset < size) {
    if (size - offset <= offsetof(dirent64, d_name)) return false;
    const char* record = records + offset;
    unsigned short length = 0;
    std::memcpy(&length, record + offsetof(dirent64, d_reclen), sizeof length);
    if (length <= offsetof(dirent64, d_name) || length > size - offset) return false;
    const char* name = record + offsetof(dirent64, d_name);
    offset += length;
    if (isDotOrDotDot(name)) continue;
    const Kind kind = kindOf(folder, name, static_cast<unsigned char>(record[offsetof(dirent64, d_type)]));
    if (kind != Kind::vanished) listing.add(name, kind == Kind::folder);
  }
  return true;
}

}  // namespace

Listing readFolder(int folder, std::string_view dir, std::vector<char>& buffer) {
  return readFolder(folder, dir, buffer, [folder](char* records, std::size_t size) {
    return static_cast<long>(getdents64(folder, records, size));
  });
}

Listing readFolder(int folder, std::string_view dir, std::vector<char>& buffer, const ReadRecords& read) {
  if (lseek(folder, 0, SEEK_SET) < 0) return failed("lseek", dir, errno);
  Listing listing;
  for (;;) {
    const long got = read(buffer.data(), buffer.size());
    if (got == 0) return listing;
    if (got < 0) return failed("getdents64", dir, errno);
    if (!takeEntries(folder, buffer.data(), static_cast<std::size_t>(got), listing)) return failed("getdents64", dir, EIO);
  }
}

}  // namespace platform
