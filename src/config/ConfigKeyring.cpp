#include "config/ConfigKeyring.h"

#include "common/HomeDirectory.h"
#include "config/ConfigList.h"
#include "config/ConfigRecord.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace tamrel {
namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

} // namespace

std::string ConfigListKeyringPath() {
    // One list reached through a relative TAMREL_HOME or a symbolic link is still one list.
    const std::filesystem::path path = HomePath(kConfigListFileName);
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error)
        canonical = std::filesystem::absolute(path, error).lexically_normal();
    return canonical.string();
}

KeyringKey ConfigKeyringKey(const std::string& service, const std::string& user) {
    return {service, user, ConfigListKeyringPath()};
}

KeyringKey EntryKeyringKey(const ConfigEntry& entry) {
    return ConfigKeyringKey(ConfigFieldText(entry.szServiceName), ConfigFieldText(entry.szUserName));
}

bool SameKeyringItem(const ConfigEntry& a, const ConfigEntry& b) {
    return EntryPasswordStorage(a) == PasswordStorage::Keyring && EntryPasswordStorage(b) == PasswordStorage::Keyring &&
           EqualsNoCase(ConfigFieldText(a.szServiceName), ConfigFieldText(b.szServiceName)) &&
           EqualsNoCase(ConfigFieldText(a.szUserName), ConfigFieldText(b.szUserName));
}

void ForgetKeyringItemUnlessUsed(const ConfigEntry& gone, const std::string& records) {
    if (EntryPasswordStorage(gone) != PasswordStorage::Keyring)
        return;
    bool used = false;
    for (size_t at = 0; !used && at + kConfigRecordSize <= records.size(); at += kConfigRecordSize) {
        ConfigEntry kept =
            PlainConfigEntry(DecodeConfigRecord(reinterpret_cast<const unsigned char*>(records.data() + at)));
        used = SameKeyringItem(gone, kept);
        std::fill(std::begin(kept.szPassword), std::end(kept.szPassword), '\0');
    }
    if (!used)
        ClearKeyringPassword(EntryKeyringKey(gone));
}

} // namespace tamrel
