#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "start_check/windows_system.h"

namespace test {

// An in-memory Windows system with the same contract as the system's (windows_system.h):
// folders and files on drives, every name matched in any letter case, a folder known by its
// path in one letter case whatever separators it is written with, and the folders the system
// records, each named as the system's sources name it.
class MemoryWindowsSystem : public start_check::WindowsSystem {
 public:
  // Makes a folder (and every one above it); a file, in a folder made so.
  MemoryWindowsSystem& folder(const std::string& path);
  MemoryWindowsSystem& file(const std::string& path);
  // A folder the system records as anchor (the Windows folder, Program Files, the profiles
  // folder, another user's profile, a shell folder), made as a folder.
  MemoryWindowsSystem& recorded(start_check::Anchor anchor, const std::string& path);
  // A profile the system lists, made as a folder: the caller's by its account, or another's
  // (or the default or public one).
  MemoryWindowsSystem& ownProfile(const std::string& path);
  MemoryWindowsSystem& otherProfile(const std::string& path);
  // The profile the caller's environment names, made as a folder.
  MemoryWindowsSystem& profileNamed(const std::string& path);
  // A folder that the system resolves to another one (a link), both made as folders.
  MemoryWindowsSystem& resolvesTo(const std::string& path, const std::string& target);
  // The start, made as a folder.
  MemoryWindowsSystem& start(const std::string& path);
  // The program runs under Wine, with what is wrong with the start whatever folder it is.
  MemoryWindowsSystem& underWine(std::optional<start_check::WineStartProblem> problem = std::nullopt);

  start_check::Answer<start_check::FolderChain> startChain() override;
  void nameFolders(start_check::NamedFolderList& folders) override;
  std::vector<start_check::ListedProfile> listedProfiles() override { return profiles_; }
  std::optional<std::string> namedProfile() override { return namedProfile_; }
  std::optional<std::string> resolved(const std::string& path) override;
  std::optional<start_check::FolderIdentity> identify(const std::string& path) override;
  start_check::Answer<bool> holds(const std::string& folder, std::span<const start_check::Entry> entries, bool) override;
  bool runsUnderWine() override { return underWine_; }
  std::optional<start_check::WineStartProblem> wineStartProblem() override { return problem_; }

 private:
  std::set<std::string> folders_, files_;  // by key
  std::map<std::string, std::string> spellings_;  // a made folder's or file's path, by key, as first made
  std::map<std::string, std::string> links_;      // a link's target, by key
  std::vector<std::pair<start_check::Anchor, std::string>> recorded_;
  std::vector<start_check::ListedProfile> profiles_;
  std::optional<std::string> namedProfile_;
  std::string start_ = "C:\\";
  bool underWine_ = false;
  std::optional<start_check::WineStartProblem> problem_;
};

}  // namespace test
