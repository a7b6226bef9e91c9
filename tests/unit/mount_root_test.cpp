/*
 * Tests how the text of a Linux mount table is read and what it tells about a folder: whether it
 * is the root of a file system, a folder bound from elsewhere, or neither. The first tests cover
 * the parser and the look-ups built on it, with sample lines in the kernel's mountinfo format. The
 * last one passes the same sample to mountAtStart together with made-up device, inode and mount
 * numbers, so no real mount is needed. The checks refer to sample lines by position or by mount
 * id, so adding or moving a line means adjusting them.
 */
#include "linux_texts/mount_root.h"

#include <gtest/gtest.h>

#include "linux_texts/mount_info.h"

namespace {

using linux_texts::FolderPlace;

// As on a machine with a USB drive, a partition, a game folder handed in by a bind mount, and a
// drive whose mount point is covered by a bind mount of a folder.
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:17 / /media/alice/USB\\040Stick rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
    "31 22 8:2 / /mnt/data rw,relatime shared:6 - ext4 /dev/sda2 rw\n"
    "32 22 8:2 /games/G /srv/game rw,relatime shared:6 - ext4 /dev/sda2 rw\n"
    "33 22 8:3 / /mnt/covered rw - ext4 /dev/sda3 rw\n"
    "34 33 8:2 /games/H /mnt/covered rw - ext4 /dev/sda2 rw\n"
    "35 22 0:40 /a\\011b\\012c\\134d\\040 /mnt/odd rw - tmpfs none rw\n"
    "36 22 0:45 /@data /mnt/games rw - btrfs /dev/sdc1 rw,subvolid=256,subvol=/@data\n"
    "37 22 0:45 /@data/G /srv/fromvol rw - btrfs /dev/sdc1 rw,subvolid=256,subvol=/@data\n"
    "38 22 0:46 /@a\\040b /mnt/spaced rw - btrfs /dev/sdd1 rw,subvol=/@a\\040b\n"
    "not a mount line\n"
    "x 22 8:1 / /broken rw - ext4 /dev/sda1 rw\n";

// The sample has twelve lines, and the last two are to be dropped: one is not in the format, the
// other has an id that is no number. The rest keep their order, so mounts[0] is id 22 and
// mounts[9] is id 38.
TEST(MountInfo, EveryMountWithItsRootAndPointUnescaped) {
  const std::vector<linux_texts::Mount> mounts = linux_texts::mountsInMountInfo(kMountInfo);
  // ASSERT and not EXPECT, as the lines below index into the list and would read past its end if
  // it were shorter.
  ASSERT_EQ(mounts.size(), 10u);
  EXPECT_EQ(mounts[1].id, 30u);
  EXPECT_EQ(mounts[1].parentId, 22u);
  EXPECT_EQ(mounts[1].root, "/");
  EXPECT_EQ(mounts[1].mountPoint, "/media/alice/USB Stick");
  EXPECT_EQ(mounts[3].root, "/games/G");
  // The kernel writes such characters as a backslash and three octal digits: \011 is a tab, \012 a
  // line feed, \134 a backslash and \040 a space. The space at the end must survive too.
  EXPECT_EQ(mounts[6].root, "/a\tb\nc\\d ");
  EXPECT_EQ(mounts[6].mountPoint, "/mnt/odd");
  EXPECT_EQ(mounts[6].subvolume, "");
  EXPECT_EQ(mounts[7].subvolume, "/@data");
  // The subvolume comes from the subvol= option, which is escaped like the paths; if it stayed
  // escaped it would not equal the root field of the same line.
  EXPECT_EQ(mounts[9].subvolume, "/@a b");
  EXPECT_TRUE(linux_texts::mountsAVolumesRoot(mounts[1]));
  // Its root is "/@data" and not "/", but that is the very subvolume mounted, so it counts as a
  // volume's root. Mount 37 shows "/@data/G", a folder inside that subvolume, and does not.
  EXPECT_TRUE(linux_texts::mountsAVolumesRoot(mounts[7]));
  EXPECT_TRUE(linux_texts::mountsAVolumesRoot(mounts[9]));
  EXPECT_FALSE(linux_texts::mountsAVolumesRoot(mounts[3]));
  EXPECT_FALSE(linux_texts::mountsAVolumesRoot(mounts[8]));
  EXPECT_EQ(linux_texts::mountWithId(mounts, 32)->mountPoint, "/srv/game");
  EXPECT_EQ(linux_texts::mountWithId(mounts, 99), nullptr);
  // Mounts 33 and 34 share this mount point; 34 names 33 as its parent, so it lies on top.
  EXPECT_EQ(linux_texts::topMountAt(mounts, "/mnt/covered")->id, 34u);
  EXPECT_EQ(linux_texts::topMountAt(mounts, "/mnt/data")->id, 31u);
  // Mounts exist below "/mnt", but none at it, and only an exact mount point counts.
  EXPECT_EQ(linux_texts::topMountAt(mounts, "/mnt"), nullptr);
  // Of the mounts seen, the one covering another there, and what a path lies on by its text.
  const std::vector<linux_texts::Mount> seen = linux_texts::seenMounts(mounts);
  // Only mount 33 goes, as 34 covers it.
  EXPECT_EQ(seen.size(), mounts.size() - 1);
  EXPECT_EQ(linux_texts::seenMountAt(seen, "/mnt/covered")->id, 34u);
  EXPECT_EQ(linux_texts::mountHolding(seen, "/mnt/covered/a/b")->id, 34u);
  // The name merely begins like "/mnt/data", so the path lies on the root mount.
  EXPECT_EQ(linux_texts::mountHolding(seen, "/mnt/datax")->id, 22u);
  EXPECT_EQ(linux_texts::mountHolding(seen, "/")->id, 22u);
  // What a bind mount shows, where another mount shows it too: the whole file system's.
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/srv/game/bin"), "/mnt/data/games/G/bin");
  // Mount 32 shows "/games/G" of device 8:2, and mount 31 shows all of that device at "/mnt/data",
  // so the two are joined to "/mnt/data/games/G".
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/srv/game"), "/mnt/data/games/G");
  // Here the other mount starts at "/@data", so that part is taken off "/@data/G" before the rest
  // is put after "/mnt/games".
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/srv/fromvol/x"), "/mnt/games/G/x");  // the volume's mount shows it
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/mnt/data/x"), std::nullopt);  // no bind
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/mnt/odd"), std::nullopt);  // nothing else shows it
  EXPECT_EQ(linux_texts::pathBehindBind(seen, "/home/me"), std::nullopt);
}

TEST(MountInfo, AShareOrAProgramsFileSystemMayNotAnswerADrivesAlwaysDoes) {
  const std::vector<linux_texts::Mount> mounts = linux_texts::mountsInMountInfo(
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "40 22 0:50 / /net/share rw - nfs4 server:/share rw\n"
      "41 22 0:51 / /mnt/remote rw - fuse.sshfs me@host: rw\n"
      "42 22 0:52 / /net rw - autofs systemd-1 rw\n"
      "43 22 0:45 /@home /home rw - btrfs /dev/sdc1 rw,subvol=/@home\n");
  ASSERT_EQ(mounts.size(), 5u);
  // One answer for each line above, in order: ext4 and btrfs are on local drives, while nfs4,
  // sshfs through FUSE and an automount point depend on a server or a program to answer.
  const bool expected[] = {false, true, true, true, false};
  for (std::size_t at = 0; at < mounts.size(); ++at) {
    SCOPED_TRACE(mounts[at].mountPoint);
    EXPECT_EQ(linux_texts::mayNotAnswer(mounts[at]), expected[at]);
  }
  EXPECT_EQ(mounts[1].type, "nfs4");
}

TEST(MountInfo, AnEscapeCutShortIsKeptAsItIs) {
  // The first escape has two digits before its field ends, and the second begins with 9, which is
  // no octal digit. The second line also lacks the separator and file system type, yet still
  // counts as a mount.
  const std::vector<linux_texts::Mount> mounts = linux_texts::mountsInMountInfo("1 0 8:1 / /a\\04 rw - x y rw\n2 0 8:1 / /b\\9x1 rw\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].mountPoint, "/a\\04");
  EXPECT_EQ(mounts[1].mountPoint, "/b\\9x1");
}

// An empty mount stands for a system that does not tell which mount a folder is on.
FolderPlace place(std::uint64_t device, std::uint64_t inode, std::optional<std::uint64_t> mount) {
  return {device, inode, mount};
}

using linux_texts::StartMount;
constexpr StartMount kNone = StartMount::none, kRoot = StartMount::fileSystemRoot, kBound = StartMount::boundFolder;

TEST(MountRoot, AFileSystemsRootIsOneAndABindMountOfAFolderIsNot) {
  // The optional without a value stands for a mount table that could not be read, which differs
  // from a table that does not list the mount.
  const std::optional<std::string> table = kMountInfo, unreadable;
  const FolderPlace media = place(1, 50, 22), mnt = place(1, 60, 22), srv = place(1, 70, 22);
  // A row's mount number is the id at the beginning of a sample line; 40 is in no line, which
  // makes that mount unlisted. Where the table lists the mount, the device does not decide:
  // "/srv/game" is a bound folder whether or not its device equals its parent's. "/mnt/covered"
  // shows why the id matters: id 33 gives a root, while the path alone finds mount 34 on top, a
  // bound folder.
  const struct {
    const char* what;
    const char* start;
    // The process's root is its own parent, with equal numbers in both places, and is expected to
    // be none although its mount shows a whole file system.
    FolderPlace here, parent;
    const std::optional<std::string>& mountInfo;
    StartMount mount;
  } cases[] = {
      {"a USB drive", "/media/alice/USB Stick", place(17, 1, 30), media, table, kRoot},
      {"a partition", "/mnt/data", place(2, 2, 31), mnt, table, kRoot},
      {"a folder bound from another device", "/srv/game", place(2, 900, 32), srv, table, kBound},
      {"a folder bound from the same device", "/srv/game", place(1, 900, 32), srv, table, kBound},
      {"a folder on the partition", "/mnt/data/games", place(2, 800, 31), place(2, 2, 31), table, kNone},
      {"the process's root", "/", place(1, 2, 22), place(1, 2, 22), table, kNone},
      {"what lies under a covered mount point", "/mnt/covered", place(3, 2, 33), mnt, table, kRoot},
      {"a btrfs subvolume of a drive", "/mnt/games", place(45, 256, 36), mnt, table, kRoot},
      {"a folder bound from a btrfs subvolume", "/srv/fromvol", place(45, 300, 37), srv, table, kBound},
      // Where the system names no mounts, the mount seen at the start's path decides.
      {"a USB drive, by path", "/media/alice/USB Stick", place(17, 1, {}), place(1, 50, {}), table, kRoot},
      {"a bound folder, by path", "/srv/game", place(2, 900, {}), place(1, 70, {}), table, kBound},
      {"the top of a covered point, by path", "/mnt/covered", place(2, 901, {}), place(1, 60, {}), table, kBound},
      {"a folder on the partition, by path", "/mnt/data/games", place(2, 800, {}), place(2, 2, {}), table, kNone},
      // Where the mount table cannot tell, another device than the parent's is a root.
      {"unlisted mount", "/media/new", place(18, 1, 40), media, table, kRoot},
      {"unlisted mount, same device", "/media/new", place(1, 1, 40), media, table, kNone},
      {"unreadable table, other device", "/srv/game", place(2, 900, 32), srv, unreadable, kRoot},
      {"unreadable table, same device", "/srv/game", place(1, 900, 32), srv, unreadable, kNone},
      {"unreadable table, one mount", "/mnt/data/games", place(2, 800, 31), place(2, 2, 31), unreadable, kNone},
      {"unreadable table, no mount ids", "/mnt/data", place(2, 2, {}), place(1, 60, {}), unreadable, kRoot},
      {"unreadable table, no mount ids, same device", "/opt/G", place(1, 5, {}), place(1, 4, {}), unreadable, kNone},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since all rows share the one check below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(linux_texts::mountAtStart(c.start, c.here, c.parent, c.mountInfo), c.mount);
  }
}

}  // namespace
