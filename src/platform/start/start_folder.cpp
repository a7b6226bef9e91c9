#include "platform/start/start_folder.h"

#include <utility>

namespace platform {

StartFolder::StartFolder(StartFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, std::nullopt)),
      path_(std::move(other.path_)),
      identity_(std::move(other.identity_)),
      whereTheProcessStands_(other.whereTheProcessStands_),
      unenterable_(std::move(other.unenterable_)) {}

StartFolder::~StartFolder() {
  if (handle_) close(*handle_);
}

std::optional<StartFolder::Handle> StartFolder::take() { return std::exchange(handle_, std::nullopt); }

}  // namespace platform
