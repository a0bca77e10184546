#include "installer/StoredCredential.h"

#include "config/ConfigEntry.h"
#include "config/ConfigList.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"

#include <algorithm>

namespace tamrel {

bool ChangeStoredCredential(CCatalogInstaller& engine, const DbaAccount& account, const ConnectFeedback& feedback,
                            std::string& reason, std::string* storageName) {
    ConfigEntry entry{};
    auto wipe = [&] { std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0'); };
    std::string error;
    if (!ReadConfigEntry(account.service, entry, &error)) {
        reason = error.empty() ? "no entry for " + account.service + " in the list file" : error;
        return false;
    }
    // Where the entry kept its password, it keeps the new one.
    const PasswordStorage before = EntryPasswordStorage(entry);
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
    if (!saved)
        reason = fits ? "the new credential logs on, but it could not be stored: " + error
                      : "the user name or the password is longer than the list file's 39 bytes";
    return saved;
}

} // namespace tamrel
