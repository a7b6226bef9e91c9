#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace start_check {

struct PasswordHome {
  std::string_view user;
  std::optional<std::uint32_t> uid;  // none when the entry's number is not one
  std::string_view home;             // an absolute Linux path, as the entry spells it
  bool operator==(const PasswordHome&) const = default;
};

// The home folders a Linux password file (the text of /etc/passwd) lists, in its order:
// "name:password:uid:gid:comment:home:shell" lines. Lines without an absolute home, comments
// and the "+"/"-" lines that only point to another database are passed over. The homes are
// parts of text, which must outlive them.
std::vector<PasswordHome> homesInPasswordFile(std::string_view text);

}  // namespace start_check
