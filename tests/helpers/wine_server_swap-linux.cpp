// Loaded into Wine's server (LD_PRELOAD), where Wine opens every file its programs name: just
// before the server opens a chosen path for the Nth time, that path is renamed aside and a link
// to another folder is put in its place. A race with the program becomes a fixed point. A Linux
// library, built by the tests that use it with the host's compiler.
//
//   TARNSWEEP_SWAP_PATH  the absolute Linux path; the server reaches it through the prefix's
//                        drive links, so any path ending in it counts
//   TARNSWEEP_SWAP_AT    which open of it the swap comes before, from 1; 0 for none
//   TARNSWEEP_SWAP_TO    the folder the link leads to
//   TARNSWEEP_SWAP_LOG   a file that gets one line per open of the path
//
// Only the server acts on them.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int opensSeen = 0;

bool inWineServer() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return false;
  exe[length] = 0;
  const char* name = std::strrchr(exe, '/');
  return name && std::strncmp(name + 1, "wineserver", 10) == 0;
}

bool namesSwapPath(const char* path) {
  const char* wanted = std::getenv("TARNSWEEP_SWAP_PATH");
  if (!wanted || !path) return false;
  const std::size_t length = std::strlen(path), wantedLength = std::strlen(wanted);
  return length >= wantedLength && std::strcmp(path + length - wantedLength, wanted) == 0;
}

void beforeOpen(const char* path) {
  if (!namesSwapPath(path) || !inWineServer()) return;
  ++opensSeen;
  if (const char* log = std::getenv("TARNSWEEP_SWAP_LOG")) {
    if (FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%d %s\n", opensSeen, path);
      std::fclose(file);
    }
  }
  const char* at = std::getenv("TARNSWEEP_SWAP_AT");
  const char* to = std::getenv("TARNSWEEP_SWAP_TO");
  if (!at || !to || std::atoi(at) != opensSeen) return;
  const char* wanted = std::getenv("TARNSWEEP_SWAP_PATH");
  char moved[4096];
  std::snprintf(moved, sizeof moved, "%s.moved", wanted);
  if (rename(wanted, moved) != 0 || symlink(to, wanted) != 0) std::abort();  // a failed swap must not pass unseen
}

template <typename Real>
Real next(const char* name) {
  return reinterpret_cast<Real>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The mode word follows the flags only when a file may be made.
#define TAKE_MODE(flags)                                               \
  mode_t mode = 0;                                                     \
  if ((flags) & (O_CREAT | O_TMPFILE)) {                               \
    std::va_list words;                                                \
    va_start(words, flags);                                            \
    mode = va_arg(words, mode_t);                                      \
    va_end(words);                                                     \
  }                                                                    \
  beforeOpen(path)  // before the real open, which may then meet the swap

extern "C" {

int open(const char* path, int flags, ...) {
  TAKE_MODE(flags);
  return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  TAKE_MODE(flags);
  return next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  TAKE_MODE(flags);
  return next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  TAKE_MODE(flags);
  return next<int (*)(int, const char*, int, ...)>("openat64")(folder, path, flags, mode);
}

}
