#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/process_facts.h"
#include "platform/start/folder_identity.h"

namespace platform {

// The folder the process stands in, opened once as itself when the program starts. The
// start-folder check judges it and the sweep starts from its handle, so both see the very same
// folder whatever is done to its path meanwhile.
class StartFolder {
 public:
  // The system's own handle of an open folder: a descriptor on Linux, a handle on Windows.
  using Handle = std::intptr_t;

  // Opens the working directory as "." and asks once for the path the system reports for it;
  // under Wine (as the facts tell) checks it against the folder the host process stands in.
  static StartFolder open(const ProcessFacts& facts);

  StartFolder(StartFolder&& other) noexcept;
  StartFolder(const StartFolder&) = delete;
  StartFolder& operator=(const StartFolder&) = delete;
  StartFolder& operator=(StartFolder&&) = delete;
  ~StartFolder();

  // The working directory as the system reports it; the empty text when it cannot tell.
  const std::string& path() const { return path_; }
  // What the held folder is known by; none when it could not be opened or told.
  const std::optional<FolderIdentity>& identity() const { return identity_; }
  // False when the held folder is not the folder the process stands in, or that cannot be
  // told. Only under Wine can it be so: Wine looks the working directory up by the Windows text
  // it made of the Linux one, and that text may name another folder or none.
  bool isWhereTheProcessStands() const { return whereTheProcessStands_; }
  // Under Wine, the Linux path of the folder the process stands in when Wine could not enter it
  // (its Windows path too long) and started the program elsewhere; none otherwise.
  const std::optional<std::string>& unenterable() const { return unenterable_; }
  // The handle held, for asking about the folder; none when nothing is held.
  std::optional<Handle> handle() const { return handle_; }
  // Gives the handle over to the caller, who closes it; none when nothing is held.
  std::optional<Handle> take();

 private:
  StartFolder() = default;
  static void close(Handle handle);

  std::optional<Handle> handle_;
  std::string path_;
  std::optional<FolderIdentity> identity_;
  bool whereTheProcessStands_ = false;
  std::optional<std::string> unenterable_;
};

}  // namespace platform
