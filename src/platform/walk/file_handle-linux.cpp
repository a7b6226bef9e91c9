#include "platform/walk/file_handle-linux.h"

#include <fcntl.h>

namespace platform {

std::optional<FileHandle> handleOf(int object) {
  alignas(file_handle) unsigned char storage[sizeof(file_handle) + MAX_HANDLE_SZ] = {};
  file_handle* handle = reinterpret_cast<file_handle*>(storage);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mount = 0;
  if (name_to_handle_at(object, "", handle, &mount, AT_EMPTY_PATH) != 0) return std::nullopt;
  return FileHandle{handle->handle_type, mount,
                    std::string(reinterpret_cast<const char*>(handle->f_handle), handle->handle_bytes)};
}

}  // namespace platform
