#pragma once
// The desktop keyring: a Secret Service (GNOME Keyring, KWallet, KeePassXC) reached through
// libsecret, holding administrator passwords keyed by net service name, user and the list
// file whose entry uses them. A build without libsecret, or a process without a session
// bus, simply has no keyring.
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

// Which item: service and user (letter case ignored) and the absolute path of the list file
// whose entry uses it, so that two homes with the same pair keep a password each.
struct KeyringKey {
    std::string service;
    std::string user;
    std::string listFile;
};

// Whether a Secret Service answers on the session bus; `why` says why not.
bool KeyringAvailable(std::string* why = nullptr);

// Items stored before they named their list file carry only service and user. A lookup
// falls back to such an item of the pair; a store or a clear removes it, so the list that
// saves or forgets the pair first takes it over.
KeyringResult StoreKeyringPassword(const KeyringKey& key, const std::string& password);
// `password` is filled only on Ok.
KeyringResult LookupKeyringPassword(const KeyringKey& key, std::string& password);
KeyringResult ClearKeyringPassword(const KeyringKey& key);

} // namespace tamrel
