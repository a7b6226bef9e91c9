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
//
// The contract, which tests/unit/linux_host_contract_test.cpp holds every host to (the
// in-memory one, the native one, and Wine's view of its host); a change to what a host may
// answer goes into this text, the fake and that table:
// - Links are followed everywhere but in linksAmong; a link that leads nowhere is nothing there.
//   A link that leads in circles: the native host cannot tell a file's text (the system says
//   so); Wine's and the in-memory one find no file there.
// - A missing folder, or a path through a file: no identity, no folders above, nothing resolved,
//   nothing held, no file.
// - What the caller may not look into holds nothing the caller (or the sweep) could reach; a
//   file it may not read is denied, not unknown.
// - Letter case counts, but where holds is asked with anyCase (see holds below).
class LinuxHost : public FolderIdentifier, public FolderContents {
 public:
  // The start and the folders above it on disk, up to the host's root: folders[0] the start as
  // it is on disk (whatever link the shell entered it by), each next one its parent by text,
  // "/" last, each with the identity identify gives its path. alsoKnownAs holds the shell's name
  // for the start (PWD) when that leads to it and differs from its path on disk.
  virtual Answer<FolderChain> startChain() = 0;

  // The folders above the folder at path as they are on disk, the nearest first, up to the
  // root: they differ from its path's when a link leads to it ("/home" a link to "/usr/home").
  // Each one's identity is what identify gives the folder there; its path is a text that leads
  // to it (the native host's is path with "/.." after it), compared only where no identity is
  // known. None when there is no folder at path.
  virtual std::vector<ChainFolder> foldersAbove(const std::string& path) = 0;

  // identify(path): what the folder at path is known by, links followed, the same for every
  // text of its path (a separator after it, a link to it). Nothing when there is no such folder,
  // and nothing either when reaching it would mean looking into a file system that may not
  // answer (a share) and that no folder of the start's chain lies on: then it is compared by its
  // text. Wine's host knows a folder only by a path in plain form ("." and ".." in it: none),
  // and gives a file an identity of its own too, which equals no folder's.

  // The path of the folder at path with its links resolved, when it lies near as above.
  virtual std::optional<std::string> resolvedNear(const std::string& path) = 0;

  // Those of names whose entries in a folder (one that lies near, with its links resolved) are
  // links to folders; none when that cannot be told. The native and the in-memory host name
  // links to files and links that lead nowhere too (Wine lists those as what they lead to, or
  // not at all): the caller resolves each.
  virtual std::vector<std::string> linksAmong(const std::string& folder, std::span<const std::string_view> names) = 0;

  // holds(folder, entries, anyCase) for a folder of the start's chain; see FolderContents. A link
  // counts as what it leads to; a folder is no file and a file no folder. Where letter case
  // counts, each name as written alone; with anyCase, each name in the spellings spellingsOf
  // gives for it as the rules write it ("SteamApps": "steamapps", "STEAMAPPS", "Steamapps"),
  // and in the start itself, on the native and the in-memory host, in any letter case as the
  // start holds it ("sTeamApps"). Wine's host asks for the spellings alone, in the start too: a
  // library whose folders are spelled otherwise is one to the Linux program and none to Wine's.

  // What is mounted at the start. Wine's host always answers none: Wine names the root of each
  // mounted file system as the root of a drive, which the Windows rules refuse as such.
  virtual Answer<StartMount> startMount() = 0;

  // The whole of a regular file, links followed; nothing when there is no such file. A folder or
  // a FIFO in its place (never waited on) cannot be told: what it stands for is not there to
  // trust. Wine's host cannot open a folder as a file and answers denied for one; a link that
  // leads in circles is no file to it, where the Linux program cannot tell. Larger than any
  // file the check reads: cannot tell.
  virtual Answer<std::string> fileText(const std::string& path) = 0;

  // A variable of the environment the process was started with (under Wine, the host
  // environment Wine itself was started with); none when it is not set.
  virtual std::optional<std::string> environment(const char* name) = 0;

  // The real user id the process runs as.
  virtual Answer<std::uint32_t> userId() = 0;

  // The first look-up a call above could not carry out though the thing was there (a link that
  // could not be read, a folder of homes that could not be listed), and why; none when every
  // one was. What the check found by such a call cannot be trusted: it refuses.
  virtual std::optional<std::string> failedLookup() { return std::nullopt; }

  // Under Wine, the folders the Windows system records as programs' installations, as the
  // host's paths: the host sees the same prefix, and a record opens a program's own folder
  // there too. None on a host of its own.
  virtual std::vector<std::string> installedPrograms() { return {}; }

  // Where the start lies behind a bind mount that shows only a folder of a file system, when
  // the host shows that folder elsewhere too and the path there leads to the start
  // ("/srv/view/k", with "/home/me/.ssh" bound at "/srv/view": "/home/me/.ssh/k"); none where
  // no such bind holds the start, or no mount table tells.
  virtual std::optional<std::string> pathBehindBind() { return std::nullopt; }
};

}  // namespace start_check
