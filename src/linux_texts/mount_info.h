#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linux_texts {

// One line of /proc/self/mountinfo.
struct Mount {
  std::uint64_t id;
  std::uint64_t parentId;
  std::string device;      // the file system's device, "major:minor"
  std::string root;        // the folder of its file system that is mounted: "/" for the whole
  std::string mountPoint;  // where, as seen from the process's root
  std::string subvolume;   // the btrfs subvolume it mounts (its "subvol=" option), or empty
  std::string type;        // the file system's type ("ext4", "nfs4", "fuse.sshfs")
};

// Whether a look into the mount may wait for as long as something else is gone: a file system
// over the network, one mounted on demand, or one a user program serves. A drive's own (ext4,
// btrfs, a tmpfs) always answers.
bool mayNotAnswer(const Mount& mount);

// Whether it mounts the top folder of a file system or of a btrfs subvolume, which is one to
// the user (a drive's data subvolume mounted at /mnt/games), and not a folder within one.
bool mountsAVolumesRoot(const Mount& mount);

// The mounts a mountinfo text lists, in its order, with the octal escapes (\040 for a space,
// \011, \012, \134) of its paths undone. Lines it cannot read are passed over.
std::vector<Mount> mountsInMountInfo(std::string_view text);

// The mount with that id; null when there is none.
const Mount* mountWithId(const std::vector<Mount>& mounts, std::uint64_t id);

// The mount seen at mountPoint: of those mounted there, the one nothing else is mounted on.
// Null when nothing is mounted there.
const Mount* topMountAt(const std::vector<Mount>& mounts, std::string_view mountPoint);

// The mounts that are seen: at each mount point, the one nothing else is mounted on there.
std::vector<Mount> seenMounts(const std::vector<Mount>& mounts);

// Of the mounts seen, the one at mountPoint; null when nothing is mounted there.
const Mount* seenMountAt(const std::vector<Mount>& seen, std::string_view mountPoint);

// Of the mounts seen, the one a path (absolute, in plain form) lies on by its text: the one at
// the longest mount point that is the path or a folder above it. Null when none is.
const Mount* mountHolding(const std::vector<Mount>& seen, std::string_view path);

// Where the folder at path lies in a file system that a bind mount shows only a folder of
// ("/srv/view" showing "/home/me/.ssh"): its path where another mount shows that folder too,
// the whole file system's first; none when no bind mount holds path, or no other mount shows
// the bound folder.
std::optional<std::string> pathBehindBind(const std::vector<Mount>& seen, std::string_view path);

}  // namespace linux_texts
