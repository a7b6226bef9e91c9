/*
 * Binds the native separator set to backslash and slash for Windows.
 */
#include "platform/path_separators.h"

namespace platform {

const std::string_view kNativePathSeparators = kWindowsPathSeparators;

}  // namespace platform
