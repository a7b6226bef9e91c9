#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/start_folder.h"

namespace platform {

struct DirectoryEntry {
  std::string name;
  // True only for a real folder: a link or junction to a folder is never one, so a sweep
  // cannot be carried out of its tree.
  bool isFolder = false;
};

struct Listing {
  std::vector<DirectoryEntry> entries;  // everything but "." and "..", in the system's order
  MaybeError error;                     // when set, entries is empty
  // The entry listed as a folder is, now that it is opened, something the sweep must not enter:
  // a link, another kind of file, or a folder with another file system mounted on it. It is
  // then judged by the removal rule like any entry that is not a folder.
  bool notAFolder = false;
};

// Everything the install cleaner asks of a file system. Paths are UTF-8 texts in the
// platform's native form.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads the whole folder before returning; a listing that fails part way yields no entries.
  // The sweep lists its starting folder first, then only entries of the folders it is in.
  virtual Listing list(const std::string& dir) = 0;
  // Succeeds when the path, with links followed, leads to something that exists and can be reached.
  virtual MaybeError queryStatus(const std::string& path) = 0;
  // Removes a file, a link (never its target) or an empty folder. The path of a folder the sweep
  // has just left goes only while it is a folder: whatever took its place meanwhile stays.
  virtual MaybeError remove(const std::string& path) = 0;
  // The working directory as the system reports it, or the empty text when it cannot tell.
  virtual std::string currentDirectory() = 0;
  // Turns the path of a folder into the path of its entry called name, in place.
  virtual void appendChild(std::string& path, std::string_view name) const = 0;
};

// The operating system's own file system, sweeping from the start folder: it takes that
// folder's handle over and never looks the working directory up again. A start folder that is
// not where the process stands is never listed.
class SystemFileSystem final : public FileSystem {
 public:
  explicit SystemFileSystem(StartFolder start);
  ~SystemFileSystem() override;
  SystemFileSystem(const SystemFileSystem&) = delete;
  SystemFileSystem& operator=(const SystemFileSystem&) = delete;

  Listing list(const std::string& dir) override;
  MaybeError queryStatus(const std::string& path) override;
  MaybeError remove(const std::string& path) override;
  std::string currentDirectory() override;
  void appendChild(std::string& path, std::string_view name) const override;

 private:
  struct State;  // what the platform keeps between calls
  std::unique_ptr<State> state_;
};

}  // namespace platform
