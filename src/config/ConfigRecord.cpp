#include "config/ConfigRecord.h"

#include <cstdint>
#include <cstring>

namespace tamrel {

namespace {

struct FieldSpec {
    size_t offset;
    const char* label;
};

constexpr FieldSpec kTextFields[] = {
    {offsetof(ConfigEntry, szServiceName), "service name"},
    {offsetof(ConfigEntry, szUserName), "user name"},
    {offsetof(ConfigEntry, szDefaultTablespace), "default tablespace"},
    {offsetof(ConfigEntry, szTemporaryTablespace), "temporary tablespace"},
    {offsetof(ConfigEntry, szPassword), "password"},
};

// Length of the text at `field` as readers see it: up to the terminator, at most 39 bytes.
size_t ReadableLength(const unsigned char* field) {
    const void* end = std::memchr(field, 0, kConfigFieldSize);
    if (!end)
        return kConfigFieldSize - 1;
    return static_cast<size_t>(static_cast<const unsigned char*>(end) - field);
}

unsigned char AsciiUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

} // namespace

const char* FirstUnterminatedConfigField(const ConfigEntry& entry) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&entry);
    for (const auto& field : kTextFields)
        if (!std::memchr(bytes + field.offset, 0, kConfigFieldSize))
            return field.label;
    return nullptr;
}

void EncodeConfigRecord(const ConfigEntry& entry, ConfigRecord& record) {
    std::memset(record, 0, kConfigRecordSize);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&entry);
    for (const auto& field : kTextFields)
        std::memcpy(record + field.offset, bytes + field.offset, ReadableLength(bytes + field.offset));
    auto mode = static_cast<std::uint32_t>(entry.nAuthMode);
    for (size_t i = 0; i < 4; ++i)
        record[kAuthModeOffset + i] = static_cast<unsigned char>(mode >> (8 * i));
}

ConfigEntry DecodeConfigRecord(const unsigned char* record) {
    ConfigEntry entry = MakeEmptyConfigEntry();
    auto* bytes = reinterpret_cast<unsigned char*>(&entry);
    for (const auto& field : kTextFields)
        std::memcpy(bytes + field.offset, record + field.offset, ReadableLength(record + field.offset));
    std::uint32_t mode = 0;
    for (size_t i = 0; i < 4; ++i)
        mode |= static_cast<std::uint32_t>(record[kAuthModeOffset + i]) << (8 * i);
    entry.nAuthMode = static_cast<std::int32_t>(mode);
    return entry;
}

bool ConfigRecordNameMatches(const unsigned char* record, const std::string& name) {
    size_t length = ReadableLength(record);
    if (length != name.size())
        return false;
    for (size_t i = 0; i < length; ++i)
        if (AsciiUpper(record[i]) != AsciiUpper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

void UpperCaseConfigField(char (&field)[kConfigFieldSize]) {
    for (size_t i = 0; i < kConfigFieldSize && field[i] != 0; ++i)
        field[i] = static_cast<char>(AsciiUpper(static_cast<unsigned char>(field[i])));
}

} // namespace tamrel
