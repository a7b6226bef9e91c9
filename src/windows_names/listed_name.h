#pragma once

#include <string_view>

namespace windows_names {

// True when a name from a folder listing names exactly one entry of that folder. Windows never
// lists a separator inside a name, but Wine lists Unix names as they are: a name like "..\a"
// would be read by the system as a path into another folder, so such an entry is never acted on.
bool namesOneEntry(std::u16string_view name);

// True when the name holds a character Windows never accepts in a name (? * | < > " : and the
// control characters). Wine lists such Unix names as they are, but they cannot be named as they
// are: a ":" would even name a stream of another entry.
bool holdsForbiddenCharacter(std::u16string_view name);

}  // namespace windows_names
