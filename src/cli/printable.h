#pragma once

namespace cli {

// Letters, marks, numbers, punctuation, symbols and the plain space: what quoting shows as it is.
bool isPrintable(char32_t c);

}  // namespace cli
