/*
 * Tells folders from links to them by bit tests alone.
 */
#include "windows_names/reparse_tag.h"

namespace windows_names {

bool reparseTagLeadsElsewhere(std::uint32_t tag) { return tag == 0 || (tag & kNameSurrogateBit) != 0; }

bool isFolderItself(std::uint32_t attributes, std::uint32_t reparseTag) {
  if (!(attributes & kFolderAttribute)) return false;
  // Without the reparse bit the tag is ignored, so a plain folder with tag 0 still passes.
  return !(attributes & kReparsePointAttribute) || !reparseTagLeadsElsewhere(reparseTag);
}

}  // namespace windows_names
