#pragma once

#include <array>
#include <string_view>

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

}  // namespace clean
