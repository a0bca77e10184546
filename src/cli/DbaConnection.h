#pragma once
// The connection page's rules without a window: the engine's ConnectDba, shown on the
// progress line, "Connection failure." with the error text.
#include <string>

class CCatalogInstaller;

namespace tamrel::cli {

// "default" gives authentication mode 0, "sysdba" 1 (letter case ignored).
bool ParseAuthMode(const std::string& text, int& authMode);

// The engine's connection with the command line's progress line; false after the message
// (the session of a server that is refused stays with the engine).
// `inspectOnly` (info) shows a container database's root instead of refusing it.
bool ConnectDba(CCatalogInstaller& engine, const std::string& user, const std::string& password,
                const std::string& service, int authMode, bool inspectOnly = false);

} // namespace tamrel::cli
