#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "start_check/answer.h"
#include "start_check/folder_chain.h"
#include "start_check/folder_rules.h"
#include "start_check/named_folders.h"
#include "start_check/rule_matching.h"
#include "start_check/verdict.h"

namespace start_check {

// A profile the system lists, and whether the system's account of it is the caller's.
struct ListedProfile {
  std::string path;
  bool callers = false;
};

// What the Windows program's own system tells the start check, in Windows paths.
//
// The contract, which tests/unit/windows_system_contract_test.cpp holds the system's
// (WindowsFolders) and the in-memory one to; a change to what the system may answer goes into
// this text, the fake (tests/unit/memory_windows_system.*) and that table.
class WindowsSystem : public FolderIdentifier, public FolderContents {
 public:
  // The start and the folders above it as the system resolves it, up to its drive's or share's
  // root: folders[0] the start, each next one its parent by text, the root last, each with the
  // identity identify gives its path; the start's path as the process names it among alsoKnownAs.
  virtual Answer<FolderChain> startChain() = 0;

  // Adds the folders the system records (the Windows folder, Program Files, the profiles
  // folder, the shell's folders, the root of the start's drive), each as an anchor or a folder
  // below one; the profiles are listedProfiles'.
  virtual void nameFolders(NamedFolderList& folders) = 0;

  // The profiles the system lists, each an absolute path: every one in its list of profiles,
  // the caller's marked as the caller's by their account (the profile's SID is the process's),
  // and the default and public ones, no one's.
  virtual std::vector<ListedProfile> listedProfiles() = 0;
  // The profile the caller's environment names (USERPROFILE), an absolute path; none without.
  virtual std::optional<std::string> namedProfile() = 0;
  // The path of a folder as the system resolves it, each link on it followed, in the form the
  // system writes ("C:\...", "\\server\share\..."); none where there is no folder.
  virtual std::optional<std::string> resolved(const std::string& path) = 0;

  // identify(path): the same for a folder in any letter case, with either separator and one
  // after it; none where there is nothing. A file is given an identity too, which equals no
  // folder's.

  // holds(folder, entries, anyCase): Windows matches names in any letter case always; a folder
  // is no file and a file no folder; a missing folder holds nothing.

  // Whether the program runs under Wine.
  virtual bool runsUnderWine() = 0;

  // Under Wine, what is wrong with the start whatever folder it is; none elsewhere.
  virtual std::optional<WineStartProblem> wineStartProblem() = 0;
};

}  // namespace start_check
