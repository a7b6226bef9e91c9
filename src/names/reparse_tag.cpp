/*
 * Counts a tag of zero as leading elsewhere, like name surrogates.
 */
#include "names/reparse_tag.h"

namespace names {

bool reparseTagLeadsElsewhere(std::uint32_t tag) { return tag == 0 || (tag & kNameSurrogateBit) != 0; }

}  // namespace names
