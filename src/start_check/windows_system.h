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
class WindowsSystem : public FolderIdentifier, public FolderContents {
 public:
  // The start and the folders above it as the system resolves it, up to its drive's or share's root.
  virtual Answer<FolderChain> startChain() = 0;

  // Adds the folders the system records (the Windows folder, Program Files, profiles, the
  // shell's folders, the root of the start's drive), each as an anchor or a folder below one.
  virtual void nameFolders(NamedFolderList& folders) = 0;

  // holds(folder, entries, anyCase): Windows matches names in any letter case always.

  // Whether the program runs under Wine.
  virtual bool runsUnderWine() = 0;

  // Under Wine, what is wrong with the start whatever folder it is; none elsewhere.
  virtual std::optional<WineStartProblem> wineStartProblem() = 0;
};

}  // namespace start_check
