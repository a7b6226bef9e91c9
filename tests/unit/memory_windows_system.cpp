#include "memory_windows_system.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace test {
namespace {

using start_check::Answer;

// What a path is known by: its text in lower case, backslashes between its names, no separator
// after it but a root's ("c:\").
std::string keyOf(std::string_view path) {
  std::string key(path);
  std::replace(key.begin(), key.end(), '/', '\\');
  std::transform(key.begin(), key.end(), key.begin(), text::lowerAscii);
  while (key.size() > 3 && key.ends_with('\\')) key.pop_back();
  if (key.size() == 2 && key[1] == ':') key += '\\';
  return key;
}

// The root of a drive path's drive: "C:\".
std::string driveRootOf(const std::string& path) { return path.substr(0, std::min<std::size_t>(path.find('\\'), path.size())) + '\\'; }

}  // namespace

MemoryWindowsSystem& MemoryWindowsSystem::folder(const std::string& path) {
  for (std::optional<std::string> at = keyOf(path); at; at = text::parentByText(*at)) folders_.insert(*at);
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::file(const std::string& path) {
  if (const std::optional<std::string> parent = text::parentByText(path)) folder(*parent);
  files_.insert(keyOf(path));
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::recorded(start_check::Anchor anchor, const std::string& path) {
  folder(path);
  recorded_.emplace_back(anchor, path);
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::ownProfile(const std::string& path) {
  folder(path);
  ownProfiles_.push_back(path);
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::start(const std::string& path) {
  folder(path);
  start_ = path;
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::underWine(std::optional<start_check::WineStartProblem> problem) {
  underWine_ = true;
  problem_ = problem;
  return *this;
}

Answer<start_check::FolderChain> MemoryWindowsSystem::startChain() {
  start_check::FolderChain chain;
  const std::string root = driveRootOf(start_);
  chain.names = text::namesSeparatedBy(std::string_view(start_).substr(std::min(root.size(), start_.size())), "\\");
  for (std::optional<std::string> at = start_; at; at = text::parentByText(*at)) {
    chain.folders.push_back({*at, start_check::FolderIdentity{keyOf(*at)}});
  }
  chain.alsoKnownAs.push_back(start_);
  return Answer<start_check::FolderChain>::of(std::move(chain));
}

void MemoryWindowsSystem::nameFolders(start_check::NamedFolderList& folders) {
  folders.add(start_check::Anchor::drive, driveRootOf(start_));
  for (const auto& [anchor, path] : recorded_) folders.add(anchor, path);
  for (const std::string& profile : ownProfiles_) {
    folders.addOwnHome(start_check::Anchor::ownProfile, profile, profile);
  }
}

std::optional<start_check::FolderIdentity> MemoryWindowsSystem::identify(const std::string& path) {
  const std::string key = keyOf(path);
  if (!folders_.contains(key) && !files_.contains(key)) return std::nullopt;  // a file too, as the system's
  return start_check::FolderIdentity{key};
}

Answer<bool> MemoryWindowsSystem::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool) {
  for (const start_check::Entry& entry : entries) {
    std::string key = keyOf(folder);
    if (!key.ends_with('\\')) key += '\\';
    key = keyOf(key.append(entry.path));
    const bool isFolder = entry.kind == start_check::EntryKind::folder;
    if (!(isFolder ? folders_ : files_).contains(key)) return Answer<bool>::of(false);
  }
  return Answer<bool>::of(true);
}

}  // namespace test
