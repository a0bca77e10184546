#pragma once
// The connection page's rules without a window: the DBA session opened through the
// engine, "Connection failure." with the error text, and the release check.
#include <string>

class CCatalogInstaller;

namespace tamrel::cli {

// "default" gives authentication mode 0, "sysdba" 1 (letter case ignored).
bool ParseAuthMode(const std::string& text, int& authMode);

// Stores the session in engine.m_pDbaSession and sets m_bConnected; false after the
// message (the session of a server below release 7 stays with the engine).
bool ConnectDba(CCatalogInstaller& engine, const std::string& user, const std::string& password,
                const std::string& service, int authMode);

} // namespace tamrel::cli
