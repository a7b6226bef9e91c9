/*
 * Turns the text of a mount table into records, then finds a mount by its id or by the path it is
 * mounted at. Lines that do not parse are skipped, not reported.
 */
#include "folders/mount_info.h"

#include <optional>

#include "folders/text_lines.h"

namespace folders {
namespace {

// Runs of spaces give no empty words. The last word ends at the line's size, as find gives npos
// there.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// Turns a backslash and three octal digits into one byte: "\040" is 0*64 + 4*8 + 0 = 32, a space.
// Any other backslash stays as it is.
std::string unescaped(std::string_view word) {
  std::string text;
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] == '\\' && at + 3 < word.size() && isOctal(word[at + 1]) && isOctal(word[at + 2]) &&
        isOctal(word[at + 3])) {
      text += static_cast<char>((word[at + 1] - '0') * 64 + (word[at + 2] - '0') * 8 + (word[at + 3] - '0'));
      at += 3;
    } else {
      text += word[at];
    }
  }
  return text;
}

}  // namespace

std::vector<Mount> mountsInMountInfo(std::string_view text) {
  constexpr std::size_t kId = 0, kParent = 1, kRoot = 3, kMountPoint = 4;
  std::vector<Mount> mounts;
  for (const std::string_view line : linesOf(text)) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() <= kMountPoint) continue;
    const auto id = numberIn<std::uint64_t>(words[kId]), parent = numberIn<std::uint64_t>(words[kParent]);
    if (!id || !parent || !words[kRoot].starts_with('/') || !words[kMountPoint].starts_with('/')) continue;
    // Unescaped only after the split, so a space in a path does not break it into two words.
    mounts.push_back({*id, *parent, unescaped(words[kRoot]), unescaped(words[kMountPoint])});
  }
  return mounts;
}

// The pointer leads into mounts and holds only while that vector is unchanged.
const Mount* mountWithId(const std::vector<Mount>& mounts, std::uint64_t id) {
  for (const Mount& mount : mounts) {
    if (mount.id == id) return &mount;
  }
  return nullptr;
}

const Mount* topMountAt(const std::vector<Mount>& mounts, std::string_view mountPoint) {
  const Mount* top = nullptr;
  for (const Mount& mount : mounts) {
    if (mount.mountPoint != mountPoint) continue;
    bool covered = false;
    // A mount is covered when a child of it sits at the same path: with 30 at "/m" and 41 at "/m"
    // whose parent is 30, 41 is the top.
    for (const Mount& other : mounts) covered = covered || (other.parentId == mount.id && other.mountPoint == mountPoint);
    if (!covered) top = &mount;
  }
  return top;
}

}  // namespace folders
