#pragma once
// One record of the list file: a configured database, 204 bytes on disk.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tamrel {

inline constexpr size_t kConfigFieldSize = 40; // 39 bytes of text and a terminator

struct ConfigEntry {
    char szServiceName[kConfigFieldSize];         // offset 0
    char szUserName[kConfigFieldSize];            // offset 40
    std::int32_t nAuthMode;                       // offset 80, little-endian: 0 default, 1 SYSDBA, 2 SYSOPER
    char szDefaultTablespace[kConfigFieldSize];   // offset 84
    char szTemporaryTablespace[kConfigFieldSize]; // offset 124
    char szPassword[kConfigFieldSize];            // offset 164, scrambled on disk
};

static_assert(sizeof(ConfigEntry) == 204, "ConfigEntry must be exactly 204 bytes");
static_assert(offsetof(ConfigEntry, szUserName) == 40);
static_assert(offsetof(ConfigEntry, nAuthMode) == 80);
static_assert(offsetof(ConfigEntry, szDefaultTablespace) == 84);
static_assert(offsetof(ConfigEntry, szTemporaryTablespace) == 124);
static_assert(offsetof(ConfigEntry, szPassword) == 164);

// An entry with every byte zero.
ConfigEntry MakeEmptyConfigEntry();

// Copies `value` into `field` with zero bytes behind it; false (field untouched)
// when it needs more than 39 bytes.
bool SetConfigField(char (&field)[kConfigFieldSize], const std::string& value);
// The text of a field up to its terminator, never more than the field's 40 bytes.
std::string ConfigFieldText(const char (&field)[kConfigFieldSize]);

// The values of an entry as the administrator typed them (password in plain text).
struct ConfigValues {
    std::string strServiceName;
    std::string strUserName;
    std::int32_t nAuthMode = 0;
    std::string strDefaultTablespace;
    std::string strTemporaryTablespace;
    std::string strPassword;
};

// Fills `entry` from `values` with zero bytes behind every terminator. A value longer
// than 39 bytes is never shortened: a message names the field, and false is returned.
bool MakeConfigEntry(const ConfigValues& values, ConfigEntry& entry);
// Shows the message that refuses a value of `fieldLabel` ("password", ...) as too long.
void ShowConfigValueTooLong(const char* fieldLabel);
// Why an Easy Connect string longer than a list-file field cannot be stored, and what to
// do instead.
std::string ConnectStringTooLongText(const std::string& connectString);

// "DEFAULT", "SYSDBA" or "SYSOPER" (any other value).
const char* AuthModeLabel(std::int32_t mode);

// The user name of an entry that logs on externally (/@SERVICE): Oracle's own spelling, as
// the database layer reads it. Such an entry keeps no password.
inline constexpr const char* kExternalUserName = "/";

// The password field of an entry whose password is in the desktop keyring (stored
// scrambled like any password): a program that does not know it sends a wrong password,
// never a secret.
inline constexpr const char* kKeyringPasswordMarker = "[tamrel:keyring]";

// Where an entry's administrator password is kept.
enum class PasswordStorage { Scrambled, External, Keyring };
PasswordStorage EntryPasswordStorage(const ConfigEntry& entry);
// "scrambled", "external" or "keyring", as the command line shows it.
const char* PasswordStorageName(PasswordStorage storage);
// The password to log on with: the scrambled one, none for an external logon, or the
// keyring's. False with a reason naming the entry when the keyring cannot give it: never
// an empty password in its place.
bool ResolveEntryPassword(const ConfigEntry& entry, std::string& password, std::string& error);

} // namespace tamrel
