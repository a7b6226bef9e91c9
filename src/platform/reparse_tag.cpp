/*
 * Classifies a reparse tag by its surrogate bit, counting zero too.
 */
#include "platform/reparse_tag.h"

namespace platform {

bool reparseTagLeadsElsewhere(std::uint32_t tag) { return tag == 0 || (tag & kNameSurrogateBit) != 0; }

}  // namespace platform
