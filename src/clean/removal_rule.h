#pragma once

#include <array>
#include <string_view>

#include "platform/folder_stack.h"

namespace clean {

// What a game leaves behind: caches, logs, shader libraries and package data. Matched exactly,
// letter case included.
inline constexpr std::array<std::string_view, 8> removableExtensions{
    ".bin", ".csv", ".dat", ".dcache", ".log", ".psolib", ".xpak", ".xpakdata",
};

// The text of a listed name from its last dot to its end, dot included; empty when the name
// has no dot.
std::string_view extensionOf(std::string_view name);

// True for a listed extension and for a name without any extension.
bool isSelected(std::string_view name);

// Removes the entry name of the folder on top if it still leads somewhere; reports only a
// failed status query.
platform::MaybeError removeIfReachable(platform::FolderStack& folders, std::string_view name);

// Removes one entry of the folder on top that is not a folder, when the rule selects its name.
platform::MaybeError processFile(platform::FolderStack& folders, std::string_view name);

}  // namespace clean
