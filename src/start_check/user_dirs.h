#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace start_check {

// The user's own folders (desktop, documents, downloads, music, pictures, videos, templates,
// public) that the text of a user-dirs.dirs file names, for the user whose home is home, in the
// file's order:
// lines such as XDG_DOCUMENTS_DIR="$HOME/Dokumente", read as a shell reads them: with "export"
// before, in double or no quotes. Only values of the forms "$HOME", "${HOME}", either
// followed by "/...", and "/..." name a folder; every line that names one counts, so a key set
// twice gives both.
std::vector<std::string> userFoldersIn(std::string_view userDirsText, std::string_view home);

}  // namespace start_check
