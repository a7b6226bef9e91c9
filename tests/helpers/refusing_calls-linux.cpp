// Runs a command with some system calls refused the way a kernel without them refuses them
// (ENOSYS), as older kernels and sandboxes that filter calls do, or with EPERM, as container
// sandboxes answer for calls they do not know:
//   refusing_calls CALL[=EPERM][,CALL[=EPERM]...] PROGRAM [WORDS...]
// The calls it knows are openat2, statx, readlink, readlinkat and name_to_handle_at. It ends with status 125 where it
// cannot install the filter (and says why), so a test can tell that from the command's own status.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int cannotFilter = 125;

struct Call {
  std::string_view name;
  unsigned number;
};

constexpr Call knownCalls[] = {
    {"openat2", SYS_openat2},
    {"statx", SYS_statx},
    {"readlink", SYS_readlink},
    {"readlinkat", SYS_readlinkat},
    {"name_to_handle_at", SYS_name_to_handle_at},
};

// "statx" refuses statx with ENOSYS, "statx=EPERM" with EPERM.
bool addRefusal(std::vector<sock_filter>& filter, std::string_view refusal) {
  const std::size_t equals = std::min(refusal.find('='), refusal.size());
  const std::string_view name = refusal.substr(0, equals);
  const std::string_view answer = refusal.substr(std::min(equals + 1, refusal.size()));
  if (!answer.empty() && answer != "EPERM" && answer != "ENOSYS") return false;
  const unsigned error = answer == "EPERM" ? EPERM : ENOSYS;
  for (const Call& call : knownCalls) {
    if (call.name != name) continue;
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.number, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error));
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(__x86_64__)
  std::fputs("refusing_calls: only x86-64 is supported\n", stderr);
  return cannotFilter;
#else
  if (argc < 3) return cannotFilter;
  // Calls of any other architecture pass unfiltered; the command is built for this one.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  const std::string_view calls = argv[1];
  for (std::size_t from = 0; from <= calls.size();) {
    const std::size_t comma = std::min(calls.find(',', from), calls.size());
    if (!addRefusal(filter, calls.substr(from, comma - from))) {
      std::fprintf(stderr, "refusing_calls: unknown call or answer in %s\n", argv[1]);
      return cannotFilter;
    }
    from = comma + 1;
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
    std::fprintf(stderr, "refusing_calls: cannot install the filter: %s\n", std::strerror(errno));
    return cannotFilter;
  }
  execvp(argv[2], argv + 2);
  std::fprintf(stderr, "refusing_calls: cannot run %s: %s\n", argv[2], std::strerror(errno));
  return cannotFilter;
#endif
}
