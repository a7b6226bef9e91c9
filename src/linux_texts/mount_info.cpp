/*
 * Parses mount table text into Mount records and answers questions about them by comparing ids,
 * mount points and roots; nothing here asks the system. The list from mountsInMountInfo goes to
 * topMountAt and seenMounts, which need the covered mounts too. The lookups by path, seenMountAt,
 * mountHolding and pathBehindBind, take the reduced list of seenMounts, where a mount point occurs
 * at most once. Returned pointers point into the caller's vector, so it must outlive them and stay
 * unmodified.
 */
#include "linux_texts/mount_info.h"

#include <algorithm>
#include <optional>

#include "text/lexical_path.h"
#include "text/path_names.h"
#include "text/text_lines.h"

namespace linux_texts {
namespace {

std::vector<std::string_view> wordsOf(std::string_view line) { return text::partsSeparatedBy(line, " "); }

std::vector<std::string_view> optionsOf(std::string_view options) { return text::partsSeparatedBy(options, ","); }

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// A backslash without three octal digits after it is kept as it stands.
std::string unescaped(std::string_view word) {
  std::string text;
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] == '\\' && at + 3 < word.size() && isOctal(word[at + 1]) && isOctal(word[at + 2]) &&
        isOctal(word[at + 3])) {
      // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space.
      text += static_cast<char>((word[at + 1] - '0') * 64 + (word[at + 2] - '0') * 8 + (word[at + 3] - '0'));
      at += 3;
    } else {
      text += word[at];
    }
  }
  return text;
}

// The file system's type, the first word after the "-" that ends the optional fields.
std::string typeIn(const std::vector<std::string_view>& words) {
  const auto dash = std::find(words.begin(), words.end(), "-");
  // Without a "-" the distance is 0 and the type stays empty, which mayNotAnswer counts as a mount
  // that may wait.
  return words.end() - dash < 2 ? std::string() : std::string(dash[1]);
}

// The value of the "subvol=" option among the file system's own options, which follow the
// "-" that ends the optional fields and the file system's type and source.
std::string subvolumeIn(const std::vector<std::string_view>& words) {
  const auto dash = std::find(words.begin(), words.end(), "-");
  // Four words must be there: the "-", the type, the source and the options read as dash[3].
  if (words.end() - dash < 4) return {};
  constexpr std::string_view kOption = "subvol=";
  for (const std::string_view option : optionsOf(dash[3])) {
    if (option.starts_with(kOption)) return unescaped(option.substr(kOption.size()));
  }
  return {};
}

}  // namespace

// A root "/@games" with "subvol=/@games" counts; a root "/@games/G" of the same subvolume does
// not.
bool mountsAVolumesRoot(const Mount& mount) {
  return mount.root == "/" || (!mount.subvolume.empty() && mount.root == mount.subvolume);
}

std::vector<Mount> mountsInMountInfo(std::string_view text) {
  constexpr std::size_t kId = 0, kParent = 1, kDevice = 2, kRoot = 3, kMountPoint = 4;
  std::vector<Mount> mounts;
  for (const std::string_view line : text::linesOf(text)) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() <= kMountPoint) continue;
    const auto id = text::numberIn<std::uint64_t>(words[kId]), parent = text::numberIn<std::uint64_t>(words[kParent]);
    // Paths that do not start with a slash are dropped here, since the lookups compare and cut
    // absolute paths.
    if (!id || !parent || !words[kRoot].starts_with('/') || !words[kMountPoint].starts_with('/')) continue;
    // Escapes are undone only after the line was split, so a space in a path cannot break it into
    // two words.
    mounts.push_back({*id, *parent, std::string(words[kDevice]), unescaped(words[kRoot]), unescaped(words[kMountPoint]), subvolumeIn(words),
                      typeIn(words)});
  }
  return mounts;
}

const Mount* mountWithId(const std::vector<Mount>& mounts, std::uint64_t id) {
  for (const Mount& mount : mounts) {
    if (mount.id == id) return &mount;
  }
  return nullptr;
}

// If mount 30 lies at /mnt and mount 41, whose parent is 30, lies there too, 30 is covered and 41
// is returned. Should several be uncovered, the last one listed wins.
const Mount* topMountAt(const std::vector<Mount>& mounts, std::string_view mountPoint) {
  const Mount* top = nullptr;
  for (const Mount& mount : mounts) {
    if (mount.mountPoint != mountPoint) continue;
    bool covered = false;
    // The parent id alone is not enough: a mount on a folder further down has the same parent but
    // hides nothing at this mount point.
    for (const Mount& other : mounts) covered = covered || (other.parentId == mount.id && other.mountPoint == mountPoint);
    if (!covered) top = &mount;
  }
  return top;
}

bool mayNotAnswer(const Mount& mount) {
  constexpr std::string_view kRemote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "ceph", "glusterfs",
                                          "afs", "davfs", "lustre", "gfs2", "ocfs2", "autofs", "fuse", "fuseblk"};
  const std::string_view type = mount.type;
  return type.empty() || type.starts_with("fuse.") ||
         std::find(std::begin(kRemote), std::end(kRemote), type) != std::end(kRemote);
}

std::vector<Mount> seenMounts(const std::vector<Mount>& mounts) {
  std::vector<Mount> seen;
  for (const Mount& mount : mounts) {
    // Compares addresses, not contents, so topMountAt must search this very vector and not a copy.
    if (topMountAt(mounts, mount.mountPoint) == &mount) seen.push_back(mount);
  }
  return seen;
}

const Mount* seenMountAt(const std::vector<Mount>& seen, std::string_view mountPoint) {
  const auto found = std::find_if(seen.begin(), seen.end(), [&](const Mount& mount) { return mount.mountPoint == mountPoint; });
  return found == seen.end() ? nullptr : &*found;
}

// Climbs one folder at a time, so the first hit is the longest mount point: /mnt/games/G,
// /mnt/games, /mnt, then "/". The path must be absolute, because each step cuts at a slash.
const Mount* mountHolding(const std::vector<Mount>& seen, std::string_view path) {
  for (std::string_view above = path;;) {
    if (const Mount* mount = seenMountAt(seen, above)) return mount;
    if (above == "/" || above.empty()) return nullptr;
    const std::size_t cut = above.rfind('/');
    // A cut at position 0 keeps the slash, so that "/" itself is looked up before the climb ends.
    above = above.substr(0, cut == 0 ? 1 : cut);
  }
}

// Suppose /srv/view shows root "/me/.ssh" of a device whose root "/" is mounted at /home. For
// /srv/view/keys the other mount gives /home/me/.ssh, and the rest "/keys" is added to it.
std::optional<std::string> pathBehindBind(const std::vector<Mount>& seen, std::string_view path) {
  const Mount* bind = mountHolding(seen, path);
  if (!bind || bind->root == "/") return std::nullopt;
  const auto below = [](std::string_view inner, std::string_view outer) {
    // The length is capped because this also runs for an outer path that is longer than inner,
    // where substr would throw.
    return outer == "/" ? inner : inner.substr(std::min(inner.size(), outer.size()));
  };
  const Mount* shown = nullptr;
  for (const Mount& other : seen) {
    const std::string_view rest = below(bind->root, other.root);
    // The rest must be empty or start with a slash, so that a root "/a" is not taken to hold
    // "/ab".
    const bool holds = bind->root.starts_with(other.root) && (rest.empty() || rest[0] == '/' || other.root == "/");
    // The shortest root wins, and the first listed among equals.
    if (&other != bind && other.device == bind->device && holds && (!shown || other.root.size() < shown->root.size())) {
      shown = &other;
    }
  }
  if (!shown) return std::nullopt;
  const std::string folder = text::joinedPath(shown->mountPoint, below(bind->root, shown->root));
  return text::lexicallyNormal(text::joinedPath(folder, below(path, bind->mountPoint)));
}

}  // namespace linux_texts
