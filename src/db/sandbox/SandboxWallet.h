#pragma once
// The sandbox's stand-in for an Oracle wallet (the client's external password store): for
// each net service name, the account an external logon (/@SERVICE) becomes. It keeps the
// account's password digest as the simulated server stores it, never the password, in
// Sandbox/wallet (mode 0600). A password changed on the server after the credential was
// added makes the external logon fail, as a stale wallet does.
#include <optional>
#include <string>
#include <vector>

namespace tamrel::sandbox {

struct WalletCredential {
    std::string service; // upper case; "(LOCAL)" for the default database
    std::string user;    // upper case
    std::string digest;
};

// Adds or replaces the credential of `service`. False with a reason when the service is
// not a sandbox database or the file cannot be written. The account need not exist yet.
bool AddWalletCredential(const std::string& service, const std::string& user, const std::string& password,
                         std::string* error);
// False with a reason when the file cannot be written; `removed` says whether there was one.
bool RemoveWalletCredential(const std::string& service, bool& removed, std::string* error);
std::optional<WalletCredential> FindWalletCredential(const std::string& service);
std::vector<WalletCredential> ListWalletCredentials();

} // namespace tamrel::sandbox
