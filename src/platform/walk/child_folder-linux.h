#pragma once

namespace platform {

// How the layer tells that a folder has another file system, or a bind mount, on it. The
// first way the kernel offers is used; older kernels fall back to the next.
enum class MountCheck {
  resolveNoXdev,  // openat2 refuses to cross a mount while opening (Linux 5.6)
  mountId,        // statx names the mount each object lies on (Linux 5.8)
  descriptorInfo, // /proc/self/fdinfo names the mount of each open descriptor (Linux 3.15)
  handleMount,    // a file handle names the mount it was taken through, where the file system gives handles
  device,         // the device number: cannot tell a bind mount of the same file system apart
};

// Opens the entries of held folders as folders to read and enter, never through a link and
// never across a mount.
class ChildFolderOpener {
 public:
  explicit ChildFolderOpener(MountCheck check = MountCheck::resolveNoXdev) : check_(check) {}

  // The descriptor of the entry name of the open folder parent, or -1 with errno set: ELOOP,
  // ENOTDIR and EXDEV (a mount on it) mean the entry is there but is not a folder to enter.
  int open(int parent, const char* name);
  // The way in use, lowered once the kernel turns out to lack the one before.
  MountCheck check() const { return check_; }

 private:
  int openComparingMounts(int parent, const char* name);

  MountCheck check_;
};

}  // namespace platform
