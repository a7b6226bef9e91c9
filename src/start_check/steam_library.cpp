/*
 * Judges a folder by its name alone, not its contents.
 */
#include "start_check/steam_library.h"

#include "text/ascii_case.h"

namespace start_check {

// The whole name must match: "SteamApps" does, "steamapps2" does not.
bool isSteamappsName(std::string_view name) { return text::sameInAnyCase(name, kSteamappsName); }

}  // namespace start_check
