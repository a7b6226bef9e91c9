/*
 * Works on the text of paths and never asks the file system. parentTextOf does the cutting for
 * both parent functions and returns a view into the caller's text, while parentByText copies that
 * view into a string that can outlive it.
 */
#include "text/lexical_path.h"

#include <algorithm>

namespace text {

std::string lexicallyNormal(std::string_view path) {
  if (!path.starts_with('/')) return std::string(path);
  // Built in place, one element after another: thousands of homes are put in this form.
  std::string normal;
  normal.reserve(path.size());
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view element = path.substr(at, end - at);
    if (element == "..") {
      // The text built so far never ends in a slash, so cutting at its last one removes exactly
      // one element: "/a/b" becomes "/a". When nothing is left to remove it stays empty, which
      // keeps ".." at the root.
      normal.resize(normal.rfind('/') == std::string::npos ? 0 : normal.rfind('/'));
    } else if (!element.empty() && element != ".") {
      (normal += '/') += element;
    }
    at = end + 1;
  }
  return normal.empty() ? "/" : normal;
}

std::string joinedPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  return joined += name;
}

std::optional<std::string> parentByText(std::string_view path) {
  const std::optional<std::string_view> parent = parentTextOf(path);
  if (!parent) return std::nullopt;
  return std::string(*parent);
}

std::optional<std::string_view> parentTextOf(std::string_view path) {
  while (path.size() > 1 && (path.ends_with('/') || path.ends_with('\\')) && !path.ends_with(":\\")) path.remove_suffix(1);
  const std::size_t cut = path.find_last_of("/\\");
  // What still ends in a separator after the trimming is a root such as "/" or "C:\", which has no
  // parent.
  if (cut == std::string_view::npos || cut + 1 == path.size()) return std::nullopt;
  // A root keeps its separator: "C:\a" gives "C:\", since "C:" alone means the current folder of
  // that drive.
  const bool keepSeparator = cut == 0 || path[cut - 1] == ':';
  return path.substr(0, keepSeparator ? cut + 1 : cut);
}

}  // namespace text
