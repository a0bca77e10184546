#pragma once
// One line after a failed connection that says what to try next, for the errors a new
// user meets first: a refused password, an unknown net service name, SYS without SYSDBA.
#include <string>

namespace tamrel::cli {

// The account that was tried. `stored`: it came from the list file (batch), so the fix is
// to save it again rather than to give another password.
struct ConnectAccount {
    std::string user;
    std::string service;
    bool stored = false;
};

// "tamrel-config: ..." for the error text of a failed connection, empty when there is no
// advice for that error.
std::string ConnectFailureHint(const std::string& errorText, const ConnectAccount& account);

} // namespace tamrel::cli
