#pragma once

#include <string>

#include "platform/sources/chain_statuses-win32.h"
#include "platform/sources/wine_linux_host-win32.h"
#include "platform/start/start_folder.h"
#include "start_check/windows_system.h"

namespace platform {

// The Windows program's own system as the start check asks it. Every folder is taken from each
// place the system records it, without the shell: a failed look-up of one source (a profile
// folder gone, a variable unset) never removes what another source gives.
class WindowsFolders : public start_check::WindowsSystem {
 public:
  // resolvedStart: the start's path as the system resolves it. host: the Linux host under Wine,
  // none elsewhere. byStatus: under Wine, a named folder whose status is none of the chain's
  // folders' is none of them (see ChainStatuses).
  WindowsFolders(const StartFolder& start, const std::optional<std::string>& resolvedStart, WineLinuxHost* host,
                 bool byStatus);

  start_check::Answer<start_check::FolderChain> startChain() override;
  void nameFolders(start_check::NamedFolderList& folders) override;
  std::vector<start_check::ListedProfile> listedProfiles() override;
  std::optional<std::string> namedProfile() override;
  std::optional<std::string> resolved(const std::string& path) override;
  std::optional<start_check::FolderIdentity> identify(const std::string& path) override;
  start_check::Answer<bool> holds(const std::string& folder, std::span<const start_check::Entry> entries, bool) override;
  bool runsUnderWine() override { return underWine_; }
  std::optional<start_check::WineStartProblem> wineStartProblem() override;
  // True when the chain's folders are unchanged since their statuses told folders apart.
  bool chainUnchanged() const { return !statuses_ || statuses_->unchanged(); }

 private:
  const StartFolder& start_;
  const std::optional<std::string>& resolvedStart_;
  WineLinuxHost* host_;
  bool underWine_;
  std::optional<ChainStatuses> statuses_;  // when folders are told apart by status
};

// The user's own folders as the shell records them (Desktop, Documents, Saved Games, AppData,
// ...), the public profile's too.
void addRecordedPersonalFolders(start_check::NamedFolderList& folders);

}  // namespace platform
