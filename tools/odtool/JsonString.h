#pragma once
// Definition texts as JSON strings, one per output line.
//
// '"' and '\' are escaped, and every byte below 0x20: BS, FF, LF, CR and TAB as \b \f \n
// \r \t, the others as \u00xx (lower-case hex). UTF-8 text, 0x7f included, is written as
// it is, so it stays readable; a byte that is not part of valid UTF-8 (a Latin-1 letter)
// becomes U+FFFD, so every line is valid JSON.
#include <string>

namespace odtool {

std::string JsonString(const std::string& bytes);

} // namespace odtool
