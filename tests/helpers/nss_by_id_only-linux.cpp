// A password database that answers a look-up of one user by id and lists nobody, as a
// directory service does that is not asked to enumerate its users. Loaded by the C library
// as the service "byidonly"; the user is TARNSWEEP_NSS_UID with the home TARNSWEEP_NSS_HOME.
#include <nss.h>
#include <pwd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" enum nss_status _nss_byidonly_getpwuid_r(uid_t uid, struct passwd* result, char* buffer, size_t size,
                                                      int* error) {
  const char* wanted = std::getenv("TARNSWEEP_NSS_UID");
  const char* home = std::getenv("TARNSWEEP_NSS_HOME");
  if (!wanted || !home || std::strtoul(wanted, nullptr, 10) != uid) return NSS_STATUS_NOTFOUND;
  static const char kName[] = "remote";
  const size_t homeSize = std::strlen(home) + 1;
  if (sizeof kName + homeSize + 2 > size) {
    *error = ERANGE;
    return NSS_STATUS_TRYAGAIN;
  }
  char* name = buffer;
  std::memcpy(name, kName, sizeof kName);
  char* dir = name + sizeof kName;
  std::memcpy(dir, home, homeSize);
  char* empty = dir + homeSize;
  *empty = '\0';
  *result = {name, empty, uid, uid, empty, dir, empty};
  return NSS_STATUS_SUCCESS;
}
