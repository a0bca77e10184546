#pragma once
// Definition texts as JSON strings, one per output line.
//
// '"' and '\' are escaped, and every byte below 0x20: BS, FF, LF, CR and TAB as \b \f \n
// \r \t, the others as \u00xx (lower-case hex). Every other byte, 0x7f and bytes of 0x80
// and above included, is written as it is: UTF-8 texts stay readable and the output is
// valid JSON whenever the text is valid UTF-8.
#include <string>

namespace odtool {

std::string JsonString(const std::string& bytes);

} // namespace odtool
