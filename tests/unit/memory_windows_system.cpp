/*
 * Answers the start check's questions about a Windows system from memory, so that its rules can be
 * tested on any platform. Setters chain and make the folders they name; the queries then read what
 * was made. Both sides turn a path into a key with keyOf(), which makes letter case and kind of
 * slash irrelevant, while spellings_ keeps the readable form for each key. A path must go through
 * keyOf() before it is looked up in the sets or maps.
 */
#include "memory_windows_system.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "text/lexical_path.h"
#include "text/path_names.h"

namespace test {
namespace {

using start_check::Answer;

// A path as the system writes it: backslashes between its names, no separator after it but a
// root's ("C:\").
std::string plainOf(std::string_view path) {
  std::string plain(path);
  std::replace(plain.begin(), plain.end(), '/', '\\');
  while (plain.size() > 3 && plain.ends_with('\\')) plain.pop_back();
  // "C:" alone becomes "C:\", so that a drive's root has one key however it is written. The loop
  // above stops at three characters for the same reason.
  if (plain.size() == 2 && plain[1] == ':') plain += '\\';
  return plain;
}

// What a path is known by: its plain text in lower case.
std::string keyOf(std::string_view path) {
  std::string key = plainOf(path);
  std::transform(key.begin(), key.end(), key.begin(), text::lowerAscii);
  return key;
}

// The root of a drive path's drive: "C:\".
std::string driveRootOf(const std::string& path) { return path.substr(0, std::min<std::size_t>(path.find('\\'), path.size())) + '\\'; }

}  // namespace

MemoryWindowsSystem& MemoryWindowsSystem::folder(const std::string& path) {
  for (std::optional<std::string> at = plainOf(path); at; at = text::parentByText(*at)) {
    folders_.insert(keyOf(*at));
    // emplace does not replace an entry, so the first spelling stays: after "C:\Games", making
    // "c:\GAMES" changes nothing.
    spellings_.emplace(keyOf(*at), *at);
  }
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::file(const std::string& path) {
  if (const std::optional<std::string> parent = text::parentByText(path)) folder(*parent);
  files_.insert(keyOf(path));
  spellings_.emplace(keyOf(path), plainOf(path));
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::recorded(start_check::Anchor anchor, const std::string& path) {
  folder(path);
  recorded_.emplace_back(anchor, path);
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::ownProfile(const std::string& path) {
  folder(path);
  profiles_.push_back({path, true});
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::otherProfile(const std::string& path) {
  folder(path);
  profiles_.push_back({path, false});
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::profileNamed(const std::string& path) {
  folder(path);
  namedProfile_ = path;
  return *this;
}

MemoryWindowsSystem& MemoryWindowsSystem::resolvesTo(const std::string& path, const std::string& target) {
  folder(path).folder(target);
  links_[keyOf(path)] = target;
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
  // The root is cut off by length, so "C:\Games\Tarn" gives Games and Tarn. For a start of "C:"
  // the root is longer than the path, and substr would throw without the min.
  chain.names = text::namesSeparatedBy(std::string_view(start_).substr(std::min(root.size(), start_.size())), "\\");
  for (std::optional<std::string> at = start_; at; at = text::parentByText(*at)) {
    chain.folders.push_back({*at, start_check::FolderIdentity{keyOf(*at)}});
  }
  chain.alsoKnownAs.push_back(start_);
  return Answer<start_check::FolderChain>::of(std::move(chain));
}

void MemoryWindowsSystem::nameFolders(start_check::NamedFolderList& folders) {
  // The drive comes first, then the recorded folders in the order the test added them.
  folders.add(start_check::Anchor::drive, driveRootOf(start_));
  for (const auto& [anchor, path] : recorded_) folders.add(anchor, path);
}

// The path with the link nearest its end on it replaced by its target, then as first made.
std::optional<std::string> MemoryWindowsSystem::resolved(const std::string& path) {
  std::string found = plainOf(path);
  for (std::optional<std::string> at = found; at; at = text::parentByText(*at)) {
    if (const auto link = links_.find(keyOf(*at)); link != links_.end()) {
      // With "C:\Link" leading to "D:\Real", "C:\Link\sub" keeps its tail "\sub" and becomes
      // "D:\Real\sub". The search ends there, so a link on the target's own path is not followed.
      found = plainOf(link->second + found.substr(at->size()));
      break;
    }
  }
  const auto spelled = spellings_.find(keyOf(found));
  // A path that was never made resolves to nothing, even when a link on it was replaced.
  if (spelled == spellings_.end()) return std::nullopt;
  return spelled->second;
}

std::optional<start_check::FolderIdentity> MemoryWindowsSystem::identify(const std::string& path) {
  // Links are not followed here: a link and its target have different identities until the caller
  // resolves the path.
  const std::string key = keyOf(path);
  if (!folders_.contains(key) && !files_.contains(key)) return std::nullopt;  // a file too, as the system's
  return start_check::FolderIdentity{key};
}

// The flag for any letter case is ignored, since keys are in lower case anyway.
Answer<bool> MemoryWindowsSystem::holds(const std::string& folder, std::span<const start_check::Entry> entries, bool) {
  for (const start_check::Entry& entry : entries) {
    std::string key = keyOf(folder);
    // A drive's root already ends in a backslash, and a second one would give a key that no file
    // has.
    if (!key.ends_with('\\')) key += '\\';
    // The whole is keyed again because the entry may have capitals or forward slashes: "Bin/x.exe"
    // in "C:\G" becomes "c:\g\bin\x.exe".
    key = keyOf(key.append(entry.path));
    const bool isFolder = entry.kind == start_check::EntryKind::folder;
    if (!(isFolder ? folders_ : files_).contains(key)) return Answer<bool>::of(false);
  }
  return Answer<bool>::of(true);
}

}  // namespace test
