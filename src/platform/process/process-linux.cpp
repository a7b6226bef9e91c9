#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/process/process.h"
#include "platform/process_facts.h"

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

// Opens without waiting: a FIFO that nobody reads fails at once (ENXIO) instead of blocking
// until a reader comes. Once open, writes wait as usual, so a slow reader gets every byte.
int openForAppending(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int failure = errno;
    close(fd);
    errno = failure;
    return -1;
  }
  return fd;
}

}  // namespace

MaybeError writeText(Stream stream, std::string_view text) {
  const int fd = stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO;
  if (!writeAll(fd, text)) return SystemError{"write", {}, errno};
  return {};
}

void prepareProcess() { signal(SIGPIPE, SIG_IGN); }

// The words exactly as the starting process gave them, empty ones included; a start with no
// words at all, not even the program's name, is a start without arguments.
std::vector<std::string> argumentWords(const StartArguments& start) {
  std::vector<std::string> words;
  for (int i = 1; i < start.count && start.words[i]; ++i) words.emplace_back(start.words[i]);
  return words;
}

ParentProcess parentProcess() {
  const std::string link = "/proc/" + std::to_string(getppid()) + "/exe";
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return {};
  const std::string path(target, static_cast<std::size_t>(length));
  return {ParentProcess::State::running, path.substr(path.rfind('/') + 1), {}};
}

// A terminal is never made for one process alone.
bool hasConsoleOfItsOwn() { return false; }

void sleepSeconds(unsigned seconds) {
  while (seconds > 0) seconds = sleep(seconds);
}

void exitProcess(int status) { _exit(status); }

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

ProcessFacts processFacts() { return {}; }

AppendOutcome appendToFile(const std::string& path, std::string_view text) {
  const int fd = openForAppending(path);
  if (fd < 0) return {AppendOutcome::Kind::notOpened, std::strerror(errno)};
  const bool written = writeAll(fd, text);
  const int writeErrno = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) return {AppendOutcome::Kind::notWritten, std::strerror(written ? errno : writeErrno)};
  return {};
}

}  // namespace platform
