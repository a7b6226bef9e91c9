#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/start_folder.h"
#include "start_check/windows_system.h"

namespace platform {

// The Windows program's own system as the start check asks it. Every folder is taken from each
// place the system records it, without the shell: a failed look-up of one source (a profile
// folder gone, a variable unset) never removes what another source gives.
class WindowsFolders : public start_check::WindowsSystem {
 public:
  WindowsFolders(const StartFolder& start, bool underWine) : start_(start), underWine_(underWine) {}

  start_check::Answer<start_check::FolderChain> startChain() override;
  std::vector<start_check::NamedFolder> namedFolders() override;
  start_check::Answer<bool> holds(const std::string& folder, std::span<const start_check::Entry> entries) override;
  std::optional<start_check::WineStartProblem> wineStartProblem() override;

 private:
  const StartFolder& start_;
  bool underWine_;
};

// Gathers named folders, each (anchor, place below it, path) once, identified as it comes.
class NamedFolders {
 public:
  void add(start_check::Anchor anchor, const std::optional<std::string>& path, std::string below = {});
  // The anchor's folder and each one the rules name below it, each looked up by its own path.
  void addWithFoldersBelow(start_check::Anchor anchor, const std::string& path);
  std::vector<start_check::NamedFolder> take() { return std::move(folders_); }

 private:
  std::vector<start_check::NamedFolder> folders_;
  std::unordered_set<std::string> seen_;
};

// The user's own folders as the shell records them (Desktop, Documents, Saved Games, AppData,
// ...), the public profile's too.
void addRecordedPersonalFolders(NamedFolders& folders);

}  // namespace platform
