#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "linux_texts/mount_info.h"
#include "platform/sources/chain_statuses-win32.h"
#include "platform/process_facts.h"
#include "platform/start/start_folder.h"
#include "start_check/linux_host.h"

namespace platform {

// Under Wine, the Linux host the program runs on, as the start check asks it: the same
// questions the Linux program asks its own system, answered through Wine's "\\?\unix" names,
// the host's files, and the program's own Linux process. Folders are known by their device and
// inode, as the Linux program knows them.
class WineLinuxHost : public start_check::LinuxHost {
 public:
  // resolvedStart: the start's path as Wine resolves it, a Windows path. byStatus: a named
  // folder whose status is none of the chain's folders' is none of them (see ChainStatuses).
  // The facts name the program's own Linux process.
  WineLinuxHost(const StartFolder& start, const std::optional<std::string>& resolvedStart, bool byStatus,
                const ProcessFacts& facts);

  start_check::Answer<start_check::FolderChain> startChain() override;
  std::vector<start_check::ChainFolder> foldersAbove(const std::string& path) override;
  std::optional<start_check::FolderIdentity> identify(const std::string& path) override;
  std::optional<std::string> resolvedNear(const std::string& path) override;
  std::vector<std::string> linksAmong(const std::string& folder, std::span<const std::string_view> names) override;
  start_check::Answer<bool> holds(const std::string& folder, std::span<const start_check::Entry> entries,
                                  bool anyCase) override;
  start_check::Answer<linux_texts::StartMount> startMount() override;
  start_check::Answer<std::string> fileText(const std::string& path) override;
  std::optional<std::string> environment(const char* name) override;
  start_check::Answer<std::uint32_t> userId() override;
  std::optional<std::string> pathBehindBind() override;
  std::vector<std::string> installedPrograms() override;
  // The shell's name for the start (PWD, in plain form), when it leads to the folder held; none
  // otherwise. Asked once.
  const std::optional<std::string>& shellsName();
  // The facts of the process, which name its own Linux process and the mounts Wine's server sees.
  const ProcessFacts& facts() const { return facts_; }
  // True when the chain's folders are unchanged since their statuses told folders apart.
  bool chainUnchanged() const { return !statuses_ || statuses_->unchanged(); }

 private:
  const start_check::Answer<start_check::FolderChain>& chain();
  const std::optional<std::vector<linux_texts::Mount>>& mounts();
  bool isNear(const std::string& path);
  std::optional<start_check::FolderIdentity> identityAt(const std::string& linuxPath);
  std::vector<start_check::ChainFolder> foldersUpFrom(const std::string& path);
  HANDLE held() const;  // the start's handle; nullptr when none is held

  const StartFolder& start_;
  const ProcessFacts facts_;
  const std::optional<std::string>& resolvedStart_;
  std::optional<std::optional<std::string>> shellsName_;
  std::optional<ChainStatuses> statuses_;  // when folders are told apart by status
  std::optional<start_check::Answer<start_check::FolderChain>> chain_;
  std::optional<std::optional<std::vector<linux_texts::Mount>>> mounts_;
  std::vector<std::uint64_t> chainMounts_;
  // Of the chain's folders, once it is known, when folders are told apart by identity alone.
  std::vector<std::optional<std::uint64_t>> chainInodes_;
  std::optional<std::optional<std::string>> environment_;  // the host's environment text, once read
};

}  // namespace platform
