/*
 * Checks which homes are read from the text of a password file, and in what form. Each case pairs
 * a text with the full list expected, so a line wrongly kept fails as much as one wrongly dropped.
 */
#include "start_check/password_file.h"

#include <gtest/gtest.h>

namespace start_check {

// GoogleTest finds this printer through the namespace of its argument, so it must stay in
// start_check. A missing number prints as "-".
void PrintTo(const PasswordHome& home, std::ostream* out) {
  *out << home.user << " " << (home.uid ? std::to_string(*home.uid) : "-") << " " << home.home;
}

}  // namespace start_check

namespace {

using start_check::PasswordHome;

// A number that is no number or too large, like 99999999999, costs only the number, while a home
// that is missing or not absolute drops the line.
TEST(PasswordFile, EveryListedHomeWithItsUserAndNumber) {
  const struct {
    const char* text;
    std::vector<PasswordHome> homes;
  } cases[] = {
      {"root:x:0:0:root:/root:/bin/bash\nalice:x:1000:1000:Alice,,,:/home/alice:/bin/bash\n",
       {{"root", 0, "/root"}, {"alice", 1000, "/home/alice"}}},
      {"bob:x:1001:1001::/home/bob/:/bin/sh", {{"bob", 1001, "/home/bob/"}}},  // no line end; spelled as it is
      {"carol:x:1002:1002::/home/carol:\r\n", {{"carol", 1002, "/home/carol"}}},  // CR LF, empty shell
      {"dave:x:1003:1003::/home/dave", {{"dave", 1003, "/home/dave"}}},          // no shell field at all
      {"eve:x:many:1::/home/eve:/bin/sh\n", {{"eve", std::nullopt, "/home/eve"}}},  // a home even without a number
      {"frank:x:99999999999:1::/home/frank:/bin/sh\n", {{"frank", std::nullopt, "/home/frank"}}},
      {"# a comment:x:0:0::/home/c:/bin/sh\n+nis:x:0:0::/home/n:\n-gone::::::\n\n", {}},
      {"short:x:1:1:/home/short\nrelative:x:2:2::home/rel:/bin/sh\nnone:x:3:3:::/bin/sh\n", {}},
      {"app:x:998:998::/:/usr/sbin/nologin\n", {{"app", 998, "/"}}},
      {"sp ace:x:1004:1004::/home/with space/:/bin/sh\n", {{"sp ace", 1004, "/home/with space/"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(start_check::homesInPasswordFile(c.text), c.homes);
  }
}

}  // namespace
