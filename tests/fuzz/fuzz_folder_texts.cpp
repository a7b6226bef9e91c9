// Reads any bytes as a password file, a mount table, a user-dirs.dirs file and a path: every
// folder found is an absolute path, and a path's plain form is plain and stays as it is.
#include <string_view>

#include "fuzz_words.h"
#include "linux_texts/mount_info.h"
#include "start_check/password_file.h"
#include "start_check/user_dirs.h"
#include "text/lexical_path.h"

namespace {

bool isPlain(std::string_view path) {
  if (path == "/") return true;
  return path.starts_with('/') && !path.ends_with('/') && path.find("//") == std::string_view::npos &&
         path.find("/./") == std::string_view::npos && path.find("/../") == std::string_view::npos &&
         !path.ends_with("/.") && !path.ends_with("/..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const start_check::PasswordHome& home : start_check::homesInPasswordFile(text)) {
    FUZZ_CHECK(home.home.starts_with('/') && home.home.find_first_of(":\n") == std::string::npos);
  }
  for (const linux_texts::Mount& mount : linux_texts::mountsInMountInfo(text)) {
    FUZZ_CHECK(mount.root.starts_with('/') && mount.mountPoint.starts_with('/'));
  }
  for (const std::string& folder : start_check::userFoldersIn(text, "/home/u")) FUZZ_CHECK(folder.starts_with('/'));
  const std::string normal = text::lexicallyNormal(text);
  if (text.starts_with('/')) {
    FUZZ_CHECK(isPlain(normal));
    FUZZ_CHECK(text::lexicallyNormal(normal) == normal);
  } else {
    FUZZ_CHECK(normal == text);
  }
  return 0;
}
