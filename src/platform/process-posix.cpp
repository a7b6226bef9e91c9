/*
 * Carries out process tasks through POSIX calls and /proc: text output, start arguments, the
 * parent's name, sleeping, exit and file appends. Stream output and appends share one write loop,
 * whose callers take errno straight after it returns, before another call can change it.
 */
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/process.h"

namespace platform {
namespace {

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A file that cannot be opened reads as empty, which gives argumentWords no words.
std::string readWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

MaybeError writeText(Stream stream, std::string_view text) {
  const int fd = stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO;
  if (!writeAll(fd, text)) return SystemError{"write", {}, errno};
  return {};
}

// The kernel keeps the arguments exactly as given, each ended by a NUL, empty words included.
std::vector<std::string> argumentWords() {
  const std::string raw = readWholeFile("/proc/self/cmdline");
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1) {
    words.push_back(raw.substr(start, end - start));
  }
  // Drops the program's own name: "prog\0\0a\0" splits into prog, an empty word and a, and the
  // last two stay.
  if (!words.empty()) words.erase(words.begin());
  return words;
}

std::optional<std::string> parentImageName() {
  const std::string link = "/proc/" + std::to_string(getppid()) + "/exe";
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  // readlink cuts silently, so a full buffer may hold only part of the path.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
  const std::string path(target, static_cast<std::size_t>(length));
  return path.substr(path.rfind('/') + 1);
}

// sleep returns the seconds left when a signal interrupts it; the loop sleeps those too.
void sleepSeconds(unsigned seconds) {
  while (seconds > 0) seconds = sleep(seconds);
}

void exitProcess(int status) { _exit(status); }

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

bool runningUnderWine() { return false; }

AppendOutcome appendToFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return {AppendOutcome::Kind::notOpened, std::strerror(errno)};
  const bool written = writeAll(fd, text);
  // Saved because close may overwrite errno; a failed close also counts as not written.
  const int writeErrno = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) return {AppendOutcome::Kind::notWritten, std::strerror(written ? errno : writeErrno)};
  return {};
}

}  // namespace platform
