#include "start_check/start_judgement.h"

#include <algorithm>

#include "start_check/homes_by_owner.h"
#include "start_check/linux_host_folders.h"

namespace start_check {
namespace {

// Wine starts a program in its Windows folder when it cannot enter the Linux folder it was
// started in (one too long for it, say): the user never chose that folder.
constexpr std::string_view kWineStartNote = " (Wine starts a program there when it cannot enter the folder it was started in)";

std::string_view problemText(WineStartProblem problem) {
  switch (problem) {
    case WineStartProblem::notWhereTheProcessStands:
      return "not the folder the program was started in (Wine names another folder)";
    case WineStartProblem::lookalike:
      return "a folder Wine cannot tell apart from another one (a folder on its path has a sibling whose name ends in one "
             "more dot)";
    case WineStartProblem::tooLongToEnter:
      return "a folder whose path is too long for Wine to start a program in";
    case WineStartProblem::serverMountsUnknown:
      return "cannot tell which mounts Wine's server sees";
    case WineStartProblem::lookalikeUnknown:
      return "a folder Wine may not tell apart from another one (a name on its path is not UTF-8, or a folder on it cannot "
             "be listed)";
  }
  return "a folder Wine cannot name";
}

// The profiles the system lists by whose they are: the caller's with the folders the rules name
// below them and every folder above each, both by its name and as the system resolves it; the
// folders in the others' are judged by the names on the start's path.
void nameProfiles(WindowsSystem& windows, NamedFolderList& named) {
  const std::vector<ListedProfile> profiles = windows.listedProfiles();
  const std::optional<std::string> variable = windows.namedProfile();
  std::vector<ListedHome> listed;
  for (const ListedProfile& profile : profiles) listed.push_back({profile.path, profile.callers});
  const HomesByOwner homes = homesByOwner(listed, variable);
  for (const std::string_view view : homes.own) {
    const std::string profile(view);
    named.addOwnHome(Anchor::ownProfile, profile, profile);
    if (const std::optional<std::string> resolved = windows.resolved(profile)) named.addFoldersAboveOwnHome(*resolved);
  }
  for (const std::string_view other : homes.others) named.add(Anchor::otherProfile, std::string(other));
}

}  // namespace

Verdict stronger(const Verdict& a, const Verdict& b) {
  if (a.kind == Verdict::Kind::role && b.kind == Verdict::Kind::role) return b.role < a.role ? b : a;
  return b.kind > a.kind ? b : a;
}

Verdict windowsVerdict(WindowsSystem& windows) {
  const std::optional<WineStartProblem> problem = windows.wineStartProblem();
  // The folder held is then one the player never chose: nothing it is tells more.
  if (problem == WineStartProblem::tooLongToEnter) return *problem;
  const Answer<FolderChain> started = windows.startChain();
  if (!started.value()) return Undecided{Role::osFolder, started.known() ? "it cannot be found" : started.failure()};
  const FolderChain& chain = *started.value();
  NamedFolderList named(windows);
  windows.nameFolders(named);
  nameProfiles(windows, named);
  std::vector<PlacedAnchor> placed = placeOnChain(chain, named.folders());
  // The system's own Windows folder, not one of a prefix found beside it.
  const bool isOwnWindowsFolder = std::any_of(placed.begin(), placed.end(), [](const PlacedAnchor& anchor) {
    return anchor.anchor == Anchor::windowsFolder && anchor.prefix.empty() && anchor.at == 0;
  });
  std::optional<Undecided> undone;
  // Under Wine the Linux host's chain holds the same folders and those above a drive's root:
  // what they hold is asked there, once.
  if (!windows.runsUnderWine()) {
    for (PlacedAnchor& anchor : anchorsByContent(chain, windows, undone)) placed.push_back(std::move(anchor));
  }
  // Which steamapps is a library's is asked even under Wine, where the Linux host judges the
  // rest: a library's game opens Steam's own folder, which this side knows by where the system
  // installs it.
  const FolderLookups lookups{&windows, &windows,
                              windows.runsUnderWine() ? Anchor::gamesOfLibrary : Anchor::steamappsOfLibrary};
  const std::optional<Finding> found = findingOfStart(chain, std::move(placed), "\\/", lookups, undone);
  if (found) {
    Verdict verdict(found->role, found->where);
    verdict.wineStartsThere = found->role == Role::windows && isOwnWindowsFolder && windows.runsUnderWine();
    return verdict;
  }
  if (problem) return *problem;
  if (undone) return *undone;
  return {};
}

Verdict judgeStart(const Sources& sources) {
  Verdict verdict;
  if (sources.windows) verdict = windowsVerdict(*sources.windows);
  if (verdict == Verdict(WineStartProblem::tooLongToEnter)) return verdict;
  if (sources.linuxHost) verdict = stronger(verdict, linuxHostVerdict(*sources.linuxHost));
  return verdict;
}

std::string reasonOf(const Verdict& verdict) {
  std::string line;
  switch (verdict.kind) {
    case Verdict::Kind::role:
      ((line += "it is ") += roleText(verdict.role)) += verdict.wineStartsThere ? kWineStartNote : "";
      if (!verdict.where.empty()) (line += ' ') += verdict.where;
      break;
    case Verdict::Kind::wineStartProblem:
      // The one problem that is not the folder's: what the program cannot tell.
      (line += verdict.problem == WineStartProblem::serverMountsUnknown ? "it " : "it is ") += problemText(verdict.problem);
      break;
    case Verdict::Kind::undecided:
      (((line += "cannot tell whether it is ") += roleText(verdict.undecided.question)) += ": ") += verdict.undecided.reason;
      break;
    case Verdict::Kind::sweep: break;
  }
  return line;
}

}  // namespace start_check
