#pragma once
// Reading a secret (a password) from the first line of a file: a regular file only, and
// whether users other than its owner may read or change it, for a warning.
#include <string>

namespace tamrel {

struct SecretFileRead {
    enum class Failure { None, Open, NotRegular, Blank };
    bool ok = false;
    Failure failure = Failure::None;
    std::string error;       // why nothing was read ("cannot read F: No such file or directory")
    std::string systemError; // the system's text of an Open failure ("No such file or directory")
    std::string looseMode;   // "0644" when group or others have any right on the file, else empty
};

// The first line of `path` without its line end into `secret`; an empty first line is an
// error. The buffer that held the file is wiped.
SecretFileRead ReadSecretFile(const std::string& path, std::string& secret);

// Overwrites the characters of `text` before it is released (a password's copy).
void WipeString(std::string& text);

} // namespace tamrel
