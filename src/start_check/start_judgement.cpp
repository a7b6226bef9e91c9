#include "start_check/start_judgement.h"

#include "cli/quote.h"
#include "start_check/linux_host_folders.h"
#include "start_check/steam_library.h"
#include "text/path_names.h"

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
    case WineStartProblem::lookalikeUnknown:
      return "a folder Wine may not tell apart from another one (a name on its path is not UTF-8, or a folder on it cannot "
             "be listed)";
  }
  return "a folder Wine cannot name";
}

// A role refuses best, then a problem of the start, then a check not carried out.
int weightOf(const Verdict& verdict) {
  if (std::holds_alternative<Role>(verdict)) return 3;
  if (std::holds_alternative<WineStartProblem>(verdict)) return 2;
  if (std::holds_alternative<Undecided>(verdict)) return 1;
  return 0;
}

Verdict stronger(const Verdict& a, const Verdict& b) {
  const auto* roleA = std::get_if<Role>(&a);
  const auto* roleB = std::get_if<Role>(&b);
  if (roleA && roleB) return *moreTelling(*roleA, *roleB);
  return weightOf(b) > weightOf(a) ? b : a;
}

}  // namespace

Verdict windowsVerdict(WindowsSystem& windows) {
  const Answer<FolderChain> started = windows.startChain();
  if (!started.value()) return Undecided{Role::osFolder, started.known() ? "it cannot be found" : started.failure()};
  const FolderChain& chain = *started.value();
  std::vector<PlacedAnchor> placed = placeOnChain(chain, windows.namedFolders());
  std::optional<Undecided> undone;
  for (std::size_t at = 0; at < chain.folders.size(); ++at) {
    for (const ContentAnchor& content : contentAnchors()) {
      const Answer<bool> holds = windows.holds(chain.folders[at].path, content.entries);
      if (!holds.known() && !undone) undone = Undecided{roleOfAnchor(content.anchor), chain.folders[at].path + ": " + holds.failure()};
      if (holds.value() == true) placed.push_back({content.anchor, {}, at});
    }
  }
  std::optional<Role> role = roleByRules(chain, withDerivedAnchors(chain, std::move(placed)));
  role = moreTelling(role, steamLibraryRole(chain.names));
  for (const std::string& name : chain.alsoKnownAs) role = moreTelling(role, steamLibraryRole(text::namesSeparatedBy(name, "\\/")));
  if (role) return *role;
  if (const std::optional<WineStartProblem> problem = windows.wineStartProblem()) return *problem;
  if (undone) return *undone;
  return {};
}

Verdict judgeStart(const Sources& sources) {
  Verdict verdict;
  if (sources.windows) verdict = windowsVerdict(*sources.windows);
  if (sources.linuxHost) verdict = stronger(verdict, linuxHostVerdict(*sources.linuxHost));
  return verdict;
}

std::string refusalLine(std::string_view start, const Verdict& verdict, bool underWine) {
  std::string line = "Error: refusing to sweep " + cli::quoteWhenNeeded(start) + ": ";
  if (const auto* role = std::get_if<Role>(&verdict)) {
    ((line += "it is ") += roleText(*role)) += underWine && *role == Role::windows ? kWineStartNote : "";
  } else if (const auto* problem = std::get_if<WineStartProblem>(&verdict)) {
    (line += "it is ") += problemText(*problem);
  } else if (const auto* undecided = std::get_if<Undecided>(&verdict)) {
    (((line += "cannot tell whether it is ") += roleText(undecided->question)) += ": ") += undecided->reason;
  }
  return line += "\n";
}

}  // namespace start_check
