#include "config/ConfigEntry.h"

#include "common/MessageService.h"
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

bool MakeConfigEntry(const ConfigValues& values, ConfigEntry& entry) {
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
    return ConfigFieldText(entry.szUserName) == kExternalUserName ? PasswordStorage::External
                                                                  : PasswordStorage::Scrambled;
}

const char* PasswordStorageName(PasswordStorage storage) {
    return storage == PasswordStorage::External ? "external" : "scrambled";
}

} // namespace tamrel
