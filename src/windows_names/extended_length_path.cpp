/*
 * Rebuilds long drive paths element by element, because Windows takes what follows "\\?\"
 * literally: forward slashes, doubled separators and "." elements must be gone before the prefix
 * is put on.
 */
#include "windows_names/extended_length_path.h"

#include <vector>

namespace windows_names {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAbsoluteDrivePath(std::string_view path) {
  // The length test comes first, so the reads of the first three characters stay inside the path.
  const bool letter = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' && isSeparator(path[2]);
}

std::vector<std::string_view> elementsOf(std::string_view path) {
  std::vector<std::string_view> elements;
  std::size_t start = 0;
  // Runs one step past the last character so that an element ended by the end of the path is
  // stored too.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || isSeparator(path[i])) {
      if (i > start) elements.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return elements;
}

}  // namespace

std::string systemPathForm(std::string_view path) {
  if (path.size() < kExtendedLengthThreshold || !isAbsoluteDrivePath(path)) return std::string(path);
  const std::vector<std::string_view> elements = elementsOf(path);
  // Starts without the prefix's last backslash, since the loop writes one before each element, the
  // drive included.
  std::string extended = "\\\\?";
  extended.reserve(path.size() + 4);
  for (std::string_view element : elements) {
    if (element == "..") return std::string(path);  // the extended form would not resolve it
    if (element == ".") continue;
    extended += '\\';
    extended += element;
  }
  return extended;
}

}  // namespace windows_names
