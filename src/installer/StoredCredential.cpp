#include "installer/StoredCredential.h"

#include "config/ConfigEntry.h"
#include "config/ConfigKeyring.h"
#include "config/ConfigList.h"
#include "config/Keyring.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"

#include <algorithm>

namespace tamrel {

namespace {

// The entry holds `account` already: the same user, mode and password (none for an external
// logon). A password the keyring cannot give is taken as different: saving it mends that.
bool HoldsCredential(const ConfigEntry& entry, const DbaAccount& account) {
    if (ConfigFieldText(entry.szUserName) != account.user || entry.nAuthMode != account.authMode)
        return false;
    if (account.user == kExternalUserName)
        return true;
    std::string stored, error;
    const bool same = ResolveEntryPassword(entry, stored, error) && stored == account.password;
    std::fill(stored.begin(), stored.end(), '\0');
    return same;
}

} // namespace

bool ChangeStoredCredential(CCatalogInstaller& engine, const DbaAccount& account, const ConnectFeedback& feedback,
                            std::string& reason, std::string* storageName, bool* changed) {
    if (changed)
        *changed = false;
    ConfigEntry entry{};
    auto wipe = [&] { std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0'); };
    std::string error;
    if (!ReadConfigEntry(account.service, entry, &error)) {
        reason = error.empty() ? "no entry for " + account.service + " in the list file" : error;
        return false;
    }
    // Where the entry kept its password, it keeps the new one.
    const PasswordStorage before = EntryPasswordStorage(entry);
    const bool held = HoldsCredential(entry, account);
    wipe();
    // The list keeps its name for the service as it was stored.
    DbaAccount tried = account;
    tried.service = ConfigFieldText(entry.szServiceName);
    const bool connected = engine.ConnectDba(tried, feedback);
    WipeAccount(tried);
    if (!connected) {
        reason = "the new credential could not log on; the list file is unchanged";
        return false;
    }
    if (held) {
        if (storageName)
            *storageName = PasswordStorageName(before);
        // The list stays as it is; a keyring item stored before items named their list is
        // taken over all the same, as any save of the entry takes it over.
        if (before != PasswordStorage::Keyring)
            return true;
        const KeyringResult stored = StoreKeyringPassword(EntryKeyringKey(entry), account.password);
        if (!stored.Ok())
            reason = "the credential logs on, but the keyring could not keep it: " + stored.error;
        return stored.Ok();
    }
    const bool external = account.user == kExternalUserName;
    const PasswordStorage storage = external                             ? PasswordStorage::External
                                    : before == PasswordStorage::Keyring ? PasswordStorage::Keyring
                                                                         : PasswordStorage::Scrambled;
    const bool fits = SetConfigField(entry.szUserName, account.user) &&
                      SetConfigField(entry.szPassword, external ? std::string() : account.password);
    entry.nAuthMode = account.authMode;
    const bool saved = fits && SaveConfigEntryWithPassword(entry, storage, &error);
    if (storageName)
        *storageName = PasswordStorageName(storage);
    wipe();
    if (changed)
        *changed = saved;
    if (!saved)
        reason = fits ? "the new credential logs on, but it could not be stored: " + error
                      : "the user name or the password is longer than the list file's 39 bytes";
    return saved;
}

} // namespace tamrel
