#pragma once

#include <optional>
#include <string>

namespace platform {

// The folder a source names, when it names one by a full path ("C:\...", "\\server\share\..."):
// a bare name or a relative path (a value left empty or broken) would be looked up from the
// working directory, and so name whatever folder the sweep starts in.
inline std::optional<std::string> absoluteFolder(std::optional<std::string> path) {
  if (!path) return std::nullopt;
  const bool separatorAt2 = path->size() >= 3 && ((*path)[2] == '\\' || (*path)[2] == '/');
  const bool drive = separatorAt2 && (*path)[1] == ':';
  const bool network = path->starts_with("\\\\") || path->starts_with("//");
  if (!drive && !network) return std::nullopt;
  return path;
}

}  // namespace platform
