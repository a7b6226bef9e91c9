#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/path_separators.h"

namespace clean {

// What a game leaves behind: caches, logs, shader libraries and package data. Matched exactly,
// letter case included.
inline constexpr std::array<std::string_view, 8> removableExtensions{
    ".bin", ".csv", ".dat", ".dcache", ".log", ".psolib", ".xpak", ".xpakdata",
};

// The text from the last dot of the last path element to the end, dot included; empty when
// that element has no dot. Each of separators ends an element; a colon never does.
std::string_view extensionOf(std::string_view path,
                             std::string_view separators = platform::kNativePathSeparators);

// True for a listed extension and for a path without any extension.
bool isSelected(std::string_view path, std::string_view separators = platform::kNativePathSeparators);

// Removes path if it still leads somewhere; reports only a failed status query.
platform::MaybeError removeIfReachable(platform::FileSystem& fs, const std::string& path);

// Removes one entry that is not a folder when the rule selects it.
platform::MaybeError processFile(platform::FileSystem& fs, const std::string& path);

}  // namespace clean
