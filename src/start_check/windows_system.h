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

  // Adds the folders the system records (the Windows folder, Program Files, profiles, the
  // shell's folders, the root of the start's drive), each as an anchor or a folder below one:
  // the caller's profiles with the folders the rules name below them, and every folder above
  // each of them by its text as a folder above the caller's home.
  virtual void nameFolders(NamedFolderList& folders) = 0;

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
