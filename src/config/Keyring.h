#pragma once
// The desktop keyring: a Secret Service (GNOME Keyring, KWallet, KeePassXC) reached through
// libsecret, holding administrator passwords keyed by net service name and user. A build
// without libsecret, or a process without a session bus, simply has no keyring.
#include <string>

namespace tamrel {

enum class KeyringStatus {
    Ok,
    NotFound,    // the keyring answered, and holds no password for the pair
    Unavailable, // no keyring in this build or session
    Failed,      // the keyring refused (locked and not unlocked, denied, ...)
};

struct KeyringResult {
    KeyringStatus status = KeyringStatus::Ok;
    std::string error; // why, for every status but Ok
    bool Ok() const { return status == KeyringStatus::Ok; }
};

// Whether a Secret Service answers on the session bus; `why` says why not.
bool KeyringAvailable(std::string* why = nullptr);
KeyringResult StoreKeyringPassword(const std::string& service, const std::string& user, const std::string& password);
// `password` is filled only on Ok.
KeyringResult LookupKeyringPassword(const std::string& service, const std::string& user, std::string& password);
KeyringResult ClearKeyringPassword(const std::string& service, const std::string& user);

} // namespace tamrel
