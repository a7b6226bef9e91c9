#include "cmd/start_folder_check.h"

#include "cli/quote.h"
#include "folders/distinct_folders.h"
#include "folders/lexical_path.h"
#include "folders/steam_library.h"
#include "platform/folder_path.h"
#include "platform/lookalike_folders.h"
#include "platform/process.h"
#include "platform/working_directory.h"

namespace cmd {
namespace {

const char* roleText(platform::FolderRole role) {
  using platform::FolderRole;
  switch (role) {
    case FolderRole::fileSystemRoot: return "the root of the file system";
    case FolderRole::driveRoot: return "the root of a drive";
    case FolderRole::shareRoot: return "the root of a network share";
    case FolderRole::notTheStart: return "not the folder the program was started in (Wine names another folder)";
    case FolderRole::wineLookalike:
      return "a folder Wine cannot tell apart from another one (a folder on its path has a sibling whose name ends in one more dot)";
    case FolderRole::wineLookalikeUnknown:
      return "a folder Wine may not tell apart from another one (a name on its path is not UTF-8, or a folder on it cannot be "
             "listed)";
    case FolderRole::windows: return "the Windows folder";
    case FolderRole::system: return "the system folder";
    case FolderRole::programFiles: return "a Program Files folder";
    case FolderRole::userProfiles: return "the folder of user profiles";
    case FolderRole::home: return "your home folder";
    case FolderRole::otherHome: return "a user's home folder";
    case FolderRole::aboveHome: return "above your home folder";
    case FolderRole::personalFolder: return "a personal folder such as Desktop or Documents";
    case FolderRole::savedGames: return "a folder of saved games";
    case FolderRole::applicationData: return "a folder of application settings and data";
    case FolderRole::steamFolder: return "Steam's own folder";
    case FolderRole::steamLibrary: return "a Steam library (it holds a steamapps folder)";
    case FolderRole::steamapps: return "the steamapps folder of a Steam library";
    case FolderRole::steamGames: return "the folder of every game in a Steam library";
    case FolderRole::steamappsInner: return "inside a Steam library but outside any game's folder";
    case FolderRole::mountRoot: return "the root of a mounted file system";
    case FolderRole::osFolder: return "a folder of the operating system";
  }
  return "a folder that is never swept";
}

// Wine starts a program in its Windows folder when it cannot enter the Linux folder it was
// started in (one too long for it, say): the user never chose that folder.
constexpr const char* kWineStartNote = " (Wine starts a program there when it cannot enter the folder it was started in)";

// The earlier role, which says best what a folder is; either may be none.
std::optional<platform::FolderRole> moreTelling(std::optional<platform::FolderRole> a,
                                                std::optional<platform::FolderRole> b) {
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? a : b;
}

// A folder that cannot be examined (its parent not searchable) is compared by its path's plain
// form: a trailing or doubled slash, or a "." in a password entry, must not let a home through.
bool sameFolder(const IdentifiedFolder& a, const IdentifiedFolder& b) {
  if (a.identity && b.identity) return *a.identity == *b.identity;
  return folders::lexicallyNormal(a.path) == folders::lexicallyNormal(b.path);
}

// What the starting folder is to a Steam library: by the names on its path as reported, as
// resolved (a link may lead into a library) and as the shell entered it (a library's steamapps
// or common may be a link to another drive), and by whether it holds a library's steamapps.
std::optional<platform::FolderRole> steamLibraryRoleOfStart(const std::string& start) {
  std::optional<platform::FolderRole> role = folders::steamLibraryRole(platform::namesAlong(start));
  for (const std::optional<std::string>& path : {platform::resolvedPath("."), platform::namedWorkingDirectory()}) {
    if (path) role = moreTelling(role, folders::steamLibraryRole(platform::namesAlong(*path)));
  }
  if (platform::holdsFolderNamedAnyCase(".", folders::kSteamappsName)) {
    role = moreTelling(role, platform::FolderRole::steamLibrary);
  }
  return role;
}

// A protected folder's role says best what the start is; a start that is not where the process
// stands, or that Wine cannot tell from a folder beside it, is refused all the same.
std::optional<platform::FolderRole> startFolderRole(const platform::StartFolder& start) {
  std::vector<ProtectedCandidate> candidates;
  // One query per distinct path: the system's sources name many folders more than once.
  for (platform::ProtectedFolder& folder : folders::distinctFolders(platform::protectedFolders(start.path()))) {
    std::optional<platform::FolderIdentity> identity =
        folder.identity ? std::move(folder.identity) : platform::identifyFolder(folder.path);
    candidates.push_back({folder.role, {std::move(folder.path), std::move(identity)}});
  }
  const std::optional<platform::FolderRole> role =
      moreTelling(protectedRole({start.path(), start.identity()}, candidates), steamLibraryRoleOfStart(start.path()));
  if (role) return role;
  if (!start.isWhereTheProcessStands()) return platform::FolderRole::notTheStart;
  return platform::wineLookalikeRole(start.path());
}

}  // namespace

std::optional<platform::FolderRole> protectedRole(const IdentifiedFolder& start,
                                                  const std::vector<ProtectedCandidate>& candidates) {
  std::optional<platform::FolderRole> found;
  for (const ProtectedCandidate& candidate : candidates) {
    if (sameFolder(start, candidate.folder)) found = moreTelling(found, candidate.role);
  }
  return found;
}

std::string refusalLine(std::string_view start, platform::FolderRole role, bool underWine) {
  const bool wineStart = underWine && role == platform::FolderRole::windows;
  return "Error: refusing to sweep " + cli::quoteWhenNeeded(start) + ": it is " + roleText(role) +
         (wineStart ? kWineStartNote : "") + "\n";
}

void startFolderGuard(const platform::StartFolder& start) {
  if (start.path().empty()) return;  // nothing would be swept
  const std::optional<platform::FolderRole> role = startFolderRole(start);
  if (!role) return;
  platform::writeText(platform::Stream::error, refusalLine(start.path(), *role, platform::runningUnderWine()));
  platform::exitProcess(1);
}

}  // namespace cmd
