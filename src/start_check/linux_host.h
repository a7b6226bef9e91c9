#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "linux_texts/mount_root.h"
#include "start_check/answer.h"
#include "start_check/folder_chain.h"
#include "start_check/folder_rules.h"
#include "start_check/named_folders.h"

namespace start_check {

using linux_texts::StartMount;

// What the Linux host tells the start check: the Linux program's own system, or the one Wine
// runs on. Paths are the host's absolute Linux paths. Every source may fail; an Answer that
// cannot tell refuses the start, unless what was asked for plainly does not exist.
class LinuxHost : public FolderIdentifier, public FolderContents {
 public:
  // The start and the folders above it on disk, up to the host's root.
  virtual Answer<FolderChain> startChain() = 0;

  // The folders above the folder at path as they are on disk, the nearest first, up to the
  // root: they differ from its path's when a link leads to it ("/home" a link to "/usr/home").
  virtual std::vector<ChainFolder> foldersAbove(const std::string& path) = 0;

  // identify(path): what the folder at path is known by, links followed. Nothing when there is
  // no such folder, and nothing either when reaching it would mean looking into a file system
  // that may not answer (a share) and that no folder of the start's chain lies on: then it is
  // compared by its text.

  // The path of the folder at path with its links resolved, when it lies near as above.
  virtual std::optional<std::string> resolvedNear(const std::string& path) = 0;

  // Those of names whose entries in a folder (one that lies near, with its links resolved) are
  // links to folders; none when that cannot be told.
  virtual std::vector<std::string> linksAmong(const std::string& folder, std::span<const std::string_view> names) = 0;

  // holds(folder, entries, anyCase) for a folder of the start's chain; see FolderContents.

  // What is mounted at the start.
  virtual Answer<StartMount> startMount() = 0;

  // The whole of a regular file; nothing when there is no such file.
  virtual Answer<std::string> fileText(const std::string& path) = 0;

  // A variable of the environment the process was started with.
  virtual std::optional<std::string> environment(const char* name) = 0;

  // The real user id the process runs as.
  virtual Answer<std::uint32_t> userId() = 0;

  // The first look-up a call above could not carry out though the thing was there (a link that
  // could not be read, a folder of homes that could not be listed), and why; none when every
  // one was. What the check found by such a call cannot be trusted: it refuses.
  virtual std::optional<std::string> failedLookup() { return std::nullopt; }
};

}  // namespace start_check
