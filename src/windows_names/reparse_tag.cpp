/*
 * Decides from the tag's value alone, without opening the folder.
 */
#include "windows_names/reparse_tag.h"

namespace windows_names {

bool reparseTagLeadsElsewhere(std::uint32_t tag) { return tag == 0 || (tag & kNameSurrogateBit) != 0; }

}  // namespace windows_names
