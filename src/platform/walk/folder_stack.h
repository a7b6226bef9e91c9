#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/error.h"
#include "platform/process_facts.h"
#include "platform/start/start_folder.h"
#include "platform/walk/listing.h"

namespace platform {

// Why a removal came to nothing: the system's own code (see the contract below). It holds no
// text, so a failure costs nothing when nobody reads it, as the walk never does.
struct Failure {
  long code = 0;
};
using MaybeFailure = std::optional<Failure>;

// What entering a listed entry came to.
enum class Entered {
  // The entry is the folder on top now. When it could not be opened (it vanished, access is
  // denied) it is held all the same, as a folder whose listing fails, so that it is finished and
  // left like any other.
  folder,
  // The entry is not a folder to sweep: a link, another kind of file, or a folder with another
  // file system mounted on it, whatever its listing said. Nothing was entered; the entry is
  // judged as a file, by its name.
  notAFolder,
};

// Everything the install cleaner asks of a file system: the folders of the sweep's current
// path, held open from the start down, and calls on the entries of the folder on top.
//
// The contract, which the system's layers (Linux; Windows, with Wine's guard under Wine or
// without it) and the in-memory one keep alike:
// - The bottom folder is the start, the folder the process stood in when the program started,
//   held as itself and never looked up by its path again. When it could not be held the stack
//   is empty from the outset.
// - Every call names one entry of the folder on top by a name that folder's latest listing
//   gave, exactly as it gave it. Windows reaches a listed name it forbids (Wine lists a Unix
//   name such as "a?b" as it is) only through what that listing told, so a name no listing gave
//   may reach nothing there; the in-memory stack refuses it.
// - A name that is empty, "." or "..", or holds a separator or a NUL, is refused, as is any
//   call while the stack is empty: the call fails (enter says notAFolder with nothing held),
//   and nothing changes, neither on disk nor in what the stack keeps between calls. The
//   separators are "/", and on Windows "\" too; on Linux a backslash is part of a plain name.
// - A folder is held only when entered from the folder below it by its name, never through a
//   link or across a mount; nothing renamed, swapped or mounted meanwhile leads a call outside
//   the tree the start is the root of.
// - No call changes what a later one does: nothing is kept between calls but the held folders
//   and what their latest listings told. The status query and the removal are one call, so no entry opened for one waits for another.
// - A folder below the top may become unreachable: on Linux a far ancestor closed to spare
//   descriptors, and moved meanwhile, is never opened again, and every call on it then fails
//   with ESTALE.
// - A failure's code is the system's own: errno on Linux (EINVAL for a refused name, EBADF on
//   an empty stack and for the start, which is never removed); on Windows the Win32 error the
//   native status maps to (ERROR_INVALID_NAME for a refused name, an empty stack and the start);
//   errno values in memory (EINVAL for any refusal, EBUSY for the start).
class FolderStack {
 public:
  virtual ~FolderStack() = default;

  // How many folders are held: 1 for the start alone, 0 once it has been left.
  virtual std::size_t depth() const = 0;
  // Reads the folder on top whole, in the system's order; a listing that fails part way yields
  // no entries.
  virtual Listing list() = 0;
  // Holds the entry name of the folder on top as the new top, when it is a folder to sweep.
  virtual Entered enter(std::string_view name) = 0;
  // Removes the entry when, with links followed, it still leads to something that exists and can
  // be reached, and it is a file, a link (never its target) or an empty folder; a read-only file
  // goes too. Under Wine a link stays: Wine would remove its target instead.
  virtual MaybeFailure removeIfReachable(std::string_view name) = 0;
  // Lets go of the folder on top.
  virtual void leave() = 0;
  // Lets go of the folder on top and removes it from the folder now on top, as removeIfReachable
  // would, but only as a folder: a file, a link or a junction that took its place meanwhile
  // stays; an empty folder in its place goes as the held one would have. Under Wine the folder
  // goes through the handle it was held by, checked by the guard when it was entered, and is not
  // looked up again. The start is let go of and never removed.
  virtual MaybeFailure leaveAndRemove() = 0;
  // True when the folder on top is, by its path, the working directory as the system reports it
  // now: the same bytes, letter case and separators included.
  virtual bool isWorkingDirectory() = 0;
};

// The operating system's own folders, from the start folder: the stack takes that folder's
// handle over. A start folder that is not where the process stands is never held. The facts
// choose the paths the layer takes (on Windows, Wine's guard or none) for the stack's life.
class SystemFolderStack final : public FolderStack {
 public:
  SystemFolderStack(StartFolder start, const ProcessFacts& facts);
  ~SystemFolderStack() override;
  SystemFolderStack(const SystemFolderStack&) = delete;
  SystemFolderStack& operator=(const SystemFolderStack&) = delete;

  std::size_t depth() const override;
  Listing list() override;
  Entered enter(std::string_view name) override;
  MaybeFailure removeIfReachable(std::string_view name) override;
  void leave() override;
  MaybeFailure leaveAndRemove() override;
  bool isWorkingDirectory() override;

 private:
  struct State;  // what the platform keeps between calls
  std::unique_ptr<State> state_;
};

}  // namespace platform
