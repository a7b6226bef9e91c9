#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linux_texts/mount_info.h"
#include "start_check/linux_host.h"

namespace platform {

// The Linux program's own system, as the start check asks it: the start is the working
// directory the process stands in.
class NativeLinuxHost : public start_check::LinuxHost {
 public:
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
  std::optional<std::string> pathBehindBind() override;
  std::optional<std::string> failedLookup() override { return failedLookup_; }

 private:
  // Where the chain's folders lie: their devices and mounts.
  struct Places {
    std::vector<std::string> devices;  // "major:minor"
    std::vector<std::uint64_t> mountIds;
  };
  const start_check::Answer<start_check::FolderChain>& chain();
  // The host's mount table, read once; none when it cannot be read.
  const std::optional<std::string>& mountTable();
  const std::optional<std::vector<linux_texts::Mount>>& mounts();
  bool isNear(const linux_texts::Mount& mount);

  std::optional<start_check::Answer<start_check::FolderChain>> chain_;
  Places places_;
  std::optional<std::optional<std::string>> mountTable_;
  std::optional<std::optional<std::vector<linux_texts::Mount>>> mounts_;
  std::optional<std::string> failedLookup_;
  void lookupFailed(const std::string& what, int error);
};

}  // namespace platform
