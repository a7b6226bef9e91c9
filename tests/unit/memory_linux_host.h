#pragma once

#include <map>
#include <set>
#include <string>

#include "start_check/linux_host.h"

namespace test {

// An in-memory Linux host with the same contract as the system's: folders, links, files and an
// environment; a folder is known by its path with links resolved. A folder marked far stands for
// a share that does not answer and that the start does not lie on: as the contract says, it is
// neither identified nor resolved, and a listing of it, a question of what it holds or a read of
// a file in it fails the running test, as the start check must never wait on it.
class MemoryLinuxHost : public start_check::LinuxHost {
 public:
  // Makes a folder (and every one above it).
  MemoryLinuxHost& folder(const std::string& path);
  MemoryLinuxHost& link(const std::string& path, const std::string& target);
  MemoryLinuxHost& file(const std::string& path, const std::string& text);
  MemoryLinuxHost& unreadable(const std::string& path, const std::string& reason);
  // A file or folder the caller may not read: its text is denied, and what lies below it is out
  // of reach.
  MemoryLinuxHost& closed(const std::string& path);
  MemoryLinuxHost& far(const std::string& path);
  MemoryLinuxHost& variable(const std::string& name, const std::string& value);
  MemoryLinuxHost& user(std::uint32_t uid);
  // The start, made as a folder; mount says what is mounted there.
  MemoryLinuxHost& start(const std::string& path, linux_texts::StartMount mount = linux_texts::StartMount::none);
  // Folders' contents cannot be told (a call the system refuses).
  MemoryLinuxHost& failingLookups(const std::string& reason);
  // A look-up failed though the thing was there (a link that could not be read).
  MemoryLinuxHost& failedLookup(const std::string& reason);
  // The start lies behind a bind mount: at path, where its file system is shown whole, it is
  // that folder too.
  MemoryLinuxHost& behindBind(const std::string& path);

  start_check::Answer<start_check::FolderChain> startChain() override;
  std::vector<start_check::ChainFolder> foldersAbove(const std::string& path) override;
  std::optional<start_check::FolderIdentity> identify(const std::string& path) override;
  std::optional<std::string> resolvedNear(const std::string& path) override;
  std::vector<std::string> linksAmong(const std::string& folder, std::span<const std::string_view> names) override;
  start_check::Answer<bool> holds(const std::string& folder, std::span<const start_check::Entry> entries,
                                  bool anyCase) override;
  start_check::Answer<linux_texts::StartMount> startMount() override;
  start_check::Answer<std::string> fileText(const std::string& path) override;
  std::optional<std::string> environment(const char* name) override;
  start_check::Answer<std::uint32_t> userId() override;
  std::optional<std::string> failedLookup() override { return failedLookup_; }
  std::optional<std::string> pathBehindBind() override { return behindBind_; }

 private:
  // The path with its links resolved; none when it leads nowhere.
  std::optional<std::string> resolved(const std::string& path) const;
  bool isFar(const std::string& resolvedPath) const;
  bool isBelowClosed(const std::string& resolvedPath) const;

  std::set<std::string> folders_{"/"};
  std::map<std::string, std::string> links_, files_, unreadable_, variables_;
  std::set<std::string> far_, closed_;
  std::uint32_t uid_ = 1000;
  std::string start_ = "/";
  linux_texts::StartMount mount_ = linux_texts::StartMount::none;
  std::optional<std::string> failingLookups_, failedLookup_, behindBind_;
};

}  // namespace test
