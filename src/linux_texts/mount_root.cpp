#include "linux_texts/mount_root.h"

#include "linux_texts/mount_info.h"

namespace linux_texts {

StartMount mountAtStart(std::string_view start, const FolderPlace& here, const FolderPlace& parent,
                        const std::optional<std::string>& mountInfo) {
  // ".." leads back to the folder only at the process's root, which is refused as that.
  if (here.device == parent.device && here.inode == parent.inode) return StartMount::none;
  const bool mountsNamed = here.mountId && parent.mountId;
  if (mountsNamed && *here.mountId == *parent.mountId) return StartMount::none;  // ".." leaves a mount only at its root
  if (mountInfo) {
    const std::vector<Mount> mounts = mountsInMountInfo(*mountInfo);
    const Mount* mount = mountsNamed ? mountWithId(mounts, *here.mountId) : topMountAt(mounts, start);
    if (mount) return mountsAVolumesRoot(*mount) ? StartMount::fileSystemRoot : StartMount::boundFolder;
  }
  // The mount table cannot tell, so a refusal does not rest on it alone: a folder on another
  // device than the one above it is taken for a file system's root. That also refuses a bind
  // mount of a folder from another device, which is the safe side to err on.
  return here.device != parent.device ? StartMount::fileSystemRoot : StartMount::none;
}

}  // namespace linux_texts
