/*
 * Answers the start check's questions about a Linux system from sets and maps in memory, so that a
 * test needs no real folders or mounts. A test chains the setters, which return the host itself,
 * and then passes the host to the code under test, which calls the queries. The queries that look
 * a path up walk it with resolved(), which follows links to one physical path, and match that
 * against the folders, files and marks. Only folder() normalizes what it is given, so other
 * setters need absolute paths in normal form, or the look-ups will not match them.
 */
#include "memory_linux_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "start_check/rule_matching.h"
#include "start_check/spellings.h"
#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace test {
namespace {

using start_check::Answer;

std::string below(const std::string& folder, const std::string& name) { return text::joinedPath(folder, name); }

}  // namespace

MemoryLinuxHost& MemoryLinuxHost::folder(const std::string& path) {
  // Climbs until there is no parent left: "/a/b" puts "/a/b", "/a" and "/" in the set. resolved()
  // needs them all, as it checks a path name by name from the root.
  for (std::optional<std::string> at = text::lexicallyNormal(path); at; at = text::parentByText(*at)) folders_.insert(*at);
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::link(const std::string& path, const std::string& target) {
  // Only the folder holding the link is made. The target is not, so a link that leads nowhere can
  // be set up by leaving its target out.
  if (const std::optional<std::string> parent = text::parentByText(path)) folder(*parent);
  links_[path] = target;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::file(const std::string& path, const std::string& text) {
  if (const std::optional<std::string> parent = text::parentByText(path)) folder(*parent);
  files_[path] = text;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::unreadable(const std::string& path, const std::string& reason) {
  // Matched in fileText() against the path exactly as the caller writes it, not the resolved one,
  // so the same file read through a link does not get this reason.
  unreadable_[path] = reason;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::closed(const std::string& path) {
  // Compared with resolved paths, so it must be given without links in it. It makes nothing: the
  // folder or file has to be added as well.
  closed_.insert(path);
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::far(const std::string& path) {
  // Made as a folder first so that resolved() can still lead there; the mark is then looked up
  // with the physical path.
  folder(path);
  far_.insert(path);
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::variable(const std::string& name, const std::string& value) {
  variables_[name] = value;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::user(std::uint32_t uid) {
  uid_ = uid;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::start(const std::string& path, linux_texts::StartMount mount) {
  folder(path);
  // Kept as given and later compared with resolved paths, so a start with a link in it would match
  // neither PWD nor the far shares.
  start_ = path;
  mount_ = mount;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::failingLookups(const std::string& reason) {
  failingLookups_ = reason;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::failedLookup(const std::string& reason) {
  failedLookup_ = reason;
  return *this;
}

MemoryLinuxHost& MemoryLinuxHost::behindBind(const std::string& path) {
  behindBind_ = path;
  return *this;
}

// The names still to walk are kept in reverse, the next one at the back, so a link's target can be
// put in front of the rest. With "/a" linked to "/x/y", the path "/a/b" leaves b, then takes x and
// y on top of it, and ends as "/x/y/b".
std::optional<std::string> MemoryLinuxHost::resolved(const std::string& path) const {
  std::string current = "/";
  std::vector<std::string> left = text::namesSeparatedBy(path, "/");
  std::reverse(left.begin(), left.end());
  for (int links = 0; !left.empty();) {
    const std::string name = left.back();
    left.pop_back();
    if (name == ".") continue;
    if (name == "..") {  // the folder above where the path has led so far, as the system goes up
      // The root has no parent, so ".." there stays at the root, as on Linux.
      current = text::parentByText(current).value_or("/");
      continue;
    }
    const std::string next = below(current, name);
    if (const auto link = links_.find(next); link != links_.end()) {
      // Linux gives up after 40 links in one look-up as well; without the limit, links that lead
      // to each other would loop forever.
      if (++links > 40) return std::nullopt;
      // Only an absolute target starts again at the root. For a relative one, current is still the
      // folder holding the link, which is where its names count from.
      if (link->second.starts_with('/')) current.assign(1, '/');
      std::vector<std::string> more = text::namesSeparatedBy(link->second, "/");
      left.insert(left.end(), more.rbegin(), more.rend());
      continue;
    }
    if (!folders_.contains(next) && !files_.contains(next)) return std::nullopt;
    current = next;
  }
  return current;
}

// A share the start lies on answers: the start is there.
bool MemoryLinuxHost::isFar(const std::string& path) const {
  const auto within = [](const std::string& inner, const std::string& share) {
    // The added slash keeps "/net/share2" from counting as part of "/net/share".
    return inner == share || inner.starts_with(share + "/");
  };
  return std::any_of(far_.begin(), far_.end(), [&](const std::string& share) {
    return within(path, share) && !within(start_, share);
  });
}

bool MemoryLinuxHost::isBelowClosed(const std::string& path) const {
  // The closed path itself does not count, so a closed folder can still be identified and
  // resolved; only what lies below it cannot.
  return std::any_of(closed_.begin(), closed_.end(), [&](const std::string& closed) { return path.starts_with(closed + "/"); });
}

Answer<start_check::FolderChain> MemoryLinuxHost::startChain() {
  start_check::FolderChain chain;
  // The names run from the root down, the folders from the start up: "/a/b" gives the names a, b
  // and the folders "/a/b", "/a", "/".
  chain.names = text::namesSeparatedBy(start_, "/");
  for (std::optional<std::string> at = start_; at; at = text::parentByText(*at)) {
    chain.folders.push_back({*at, start_check::FolderIdentity{*at}});
  }
  // PWD is only text that anyone may have set, so it counts as another name of the start only when
  // its links lead there.
  if (const auto pwd = variables_.find("PWD"); pwd != variables_.end() && resolved(pwd->second) == start_) {
    chain.alsoKnownAs.push_back(pwd->second);
  }
  return Answer<start_check::FolderChain>::of(std::move(chain));
}

std::vector<start_check::ChainFolder> MemoryLinuxHost::foldersAbove(const std::string& path) {
  std::vector<start_check::ChainFolder> above;
  // Resolved before climbing, so that the parents are those of the folder a link leads to, not
  // those of the link. The folder itself is left out of the result.
  const std::optional<std::string> physical = resolved(path);
  if (!physical) return above;
  for (std::optional<std::string> at = text::parentByText(*physical); at; at = text::parentByText(*at)) {
    above.push_back({*at, start_check::FolderIdentity{*at}});
  }
  return above;
}

std::optional<start_check::FolderIdentity> MemoryLinuxHost::identify(const std::string& path) {
  const std::optional<std::string> physical = resolvedNear(path);
  // A path that leads to a file has no identity here; two paths that lead to one folder get the
  // same one.
  if (!physical || !folders_.contains(*physical)) return std::nullopt;
  return start_check::FolderIdentity{*physical};
}

std::optional<std::string> MemoryLinuxHost::resolvedNear(const std::string& path) {
  const std::optional<std::string> physical = resolved(path);
  if (!physical || isFar(*physical) || isBelowClosed(*physical)) return std::nullopt;
  return physical;
}

std::vector<std::string> MemoryLinuxHost::linksAmong(const std::string& folder, std::span<const std::string_view> names) {
  // ADD_FAILURE marks the test as failed but does not stop it, so an answer still follows.
  if (isFar(folder)) ADD_FAILURE() << "listed a share that does not answer: " << folder;
  std::vector<std::string> links;
  for (const auto& [path, target] : links_) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const bool named = std::find(names.begin(), names.end(), name) != names.end();
    if (text::parentByText(path) == folder && named) links.push_back(name);
  }
  return links;
}

// As the system's hosts answer: where any case counts, the spellings Steam writes, and in the
// start's own names any letter case as they are held.
Answer<bool> MemoryLinuxHost::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool anyCase) {
  if (isFar(folder)) ADD_FAILURE() << "looked into a share that does not answer: " << folder;
  if (failingLookups_) return Answer<bool>::unknown(*failingLookups_);
  // The names actually held are searched only in the start itself; for any other folder a fixed
  // list of spellings is tried.
  const bool scan = anyCase && folder == start_;
  const auto spell = [&](const std::string& at, std::string_view name) {
    if (!scan) return Answer<std::vector<std::string>>::of(start_check::spellingsOf(name, anyCase));
    std::vector<std::string> names;
    // Each part of an entry is looked up in the folder it has led to so far. If the start holds
    // "Bin" and the entry says "bin", this gives "Bin", which resolved() can then find, as its own
    // look-up is exact in case.
    if (const std::optional<std::string> physical = resolved(at)) {
      const auto take = [&](const std::string& other) {
        const std::string held = other.substr(other.rfind('/') + 1);
        if (text::parentByText(other) == *physical && text::sameInAnyCase(held, name)) names.push_back(held);
      };
      for (const std::string& other : folders_) take(other);
      for (const auto& [other, unused] : files_) take(other);
      for (const auto& [other, unused] : links_) take(other);
    }
    return Answer<std::vector<std::string>>::of(std::move(names));
  };
  for (const start_check::Entry& entry : entries) {
    // The value is taken unchecked because spell answers with a list on both of its ways out,
    // never with unknown.
    const std::vector<std::string> paths = *start_check::pathsOfEntry(folder, entry, spell).value();
    const bool found = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
      const std::optional<std::string> physical = resolved(path);
      // The kind must fit too: a file does not satisfy an entry that asks for a folder. Links have
      // been followed by then, so one leading to the right kind counts.
      return physical && !isBelowClosed(*physical) && (entry.kind == start_check::EntryKind::folder ? folders_.contains(*physical) : files_.contains(*physical));
    });
    // One missing entry settles the answer; an empty list of entries is held by any folder.
    if (!found) return Answer<bool>::of(false);
  }
  return Answer<bool>::of(true);
}

Answer<linux_texts::StartMount> MemoryLinuxHost::startMount() {
  if (failingLookups_) return Answer<linux_texts::StartMount>::unknown(*failingLookups_);
  return Answer<linux_texts::StartMount>::of(mount_);
}

Answer<std::string> MemoryLinuxHost::fileText(const std::string& path) {
  const std::optional<std::string> physical = resolved(path);
  if (physical && isFar(*physical)) ADD_FAILURE() << "read a file on a share that does not answer: " << path;
  // Checked before the file is looked for, so a path can be unreadable without having been made.
  // The closed mark comes before the folder check, so a closed folder is denied and not reported
  // as a folder.
  if (const auto reason = unreadable_.find(path); reason != unreadable_.end()) return Answer<std::string>::unknown(reason->second);
  if (physical && (closed_.contains(*physical) || isBelowClosed(*physical))) return Answer<std::string>::denied("Permission denied");
  if (physical && folders_.contains(*physical)) return Answer<std::string>::unknown("it is a folder");
  const auto found = physical ? files_.find(*physical) : files_.end();
  if (found == files_.end()) return Answer<std::string>::nothing();
  return Answer<std::string>::of(found->second);
}

std::optional<std::string> MemoryLinuxHost::environment(const char* name) {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

Answer<std::uint32_t> MemoryLinuxHost::userId() { return Answer<std::uint32_t>::of(uid_); }

}  // namespace test
