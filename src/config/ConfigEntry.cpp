#include "config/ConfigEntry.h"

#include "common/EasyConnect.h"
#include "common/MessageService.h"
#include "config/ConfigKeyring.h"
#include "res/StringTable.h"

#include <cstring>

namespace tamrel {

ConfigEntry MakeEmptyConfigEntry() {
    ConfigEntry entry;
    std::memset(&entry, 0, sizeof entry);
    return entry;
}

bool SetConfigField(char (&field)[kConfigFieldSize], const std::string& value) {
    if (value.size() >= kConfigFieldSize)
        return false;
    std::memset(field, 0, kConfigFieldSize);
    std::memcpy(field, value.data(), value.size());
    return true;
}

std::string ConfigFieldText(const char (&field)[kConfigFieldSize]) {
    const void* end = std::memchr(field, 0, kConfigFieldSize);
    size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : kConfigFieldSize;
    return std::string(field, length);
}

const char* AuthModeLabel(std::int32_t mode) {
    if (mode == 0)
        return "DEFAULT";
    if (mode == 1)
        return "SYSDBA";
    return "SYSOPER";
}

void ShowConfigValueTooLong(const char* fieldLabel) {
    ShowMessage(
        FormatText("The %s is longer than 39 bytes and cannot be stored in the configuration list.", {fieldLabel}),
        MsgButtons::Ok, MsgIcon::Stop);
}

std::string ConnectStringTooLongText(const std::string& connectString) {
    return "The connect string " + connectString + " is " + std::to_string(connectString.size()) +
           " bytes long; the configuration list keeps at most 39 bytes of a service name. Give it a shorter "
           "net service name in tnsnames.ora and use that name instead.";
}

bool MakeConfigEntry(const ConfigValues& values, ConfigEntry& entry) {
    if (IsEasyConnect(values.strServiceName) && values.strServiceName.size() >= kConfigFieldSize) {
        ShowMessage(ConnectStringTooLongText(values.strServiceName), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    ConfigEntry result = MakeEmptyConfigEntry();
    struct Field {
        char (&target)[kConfigFieldSize];
        const std::string& value;
        const char* label;
    } fields[] = {
        {result.szServiceName, values.strServiceName, "service name"},
        {result.szUserName, values.strUserName, "user name"},
        {result.szDefaultTablespace, values.strDefaultTablespace, "default tablespace"},
        {result.szTemporaryTablespace, values.strTemporaryTablespace, "temporary tablespace"},
        {result.szPassword, values.strPassword, "password"},
    };
    for (auto& field : fields) {
        if (!SetConfigField(field.target, field.value)) {
            ShowConfigValueTooLong(field.label);
            return false;
        }
    }
    result.nAuthMode = values.nAuthMode;
    entry = result;
    return true;
}

PasswordStorage EntryPasswordStorage(const ConfigEntry& entry) {
    if (ConfigFieldText(entry.szUserName) == kExternalUserName)
        return PasswordStorage::External;
    if (ConfigFieldText(entry.szPassword) == kKeyringPasswordMarker)
        return PasswordStorage::Keyring;
    return PasswordStorage::Scrambled;
}

const char* PasswordStorageName(PasswordStorage storage) {
    switch (storage) {
    case PasswordStorage::External:
        return "external";
    case PasswordStorage::Keyring:
        return "keyring";
    case PasswordStorage::Scrambled:
        break;
    }
    return "scrambled";
}

bool ResolveEntryPassword(const ConfigEntry& entry, std::string& password, std::string& error) {
    password.clear();
    switch (EntryPasswordStorage(entry)) {
    case PasswordStorage::External:
        return true;
    case PasswordStorage::Scrambled:
        password = ConfigFieldText(entry.szPassword);
        return true;
    case PasswordStorage::Keyring:
        break;
    }
    const std::string service = ConfigFieldText(entry.szServiceName), user = ConfigFieldText(entry.szUserName);
    const KeyringResult found = LookupKeyringPassword(EntryKeyringKey(entry), password);
    if (found.Ok())
        return true;
    error = "the password of " + user + "@" + service +
            " is kept in the desktop keyring, which cannot give it: " + found.error;
    return false;
}

} // namespace tamrel
