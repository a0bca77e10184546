#pragma once
// Builds list-file records byte by byte, independently of the code under test.
#include "config/ConfigEntry.h"
#include "deffile/ScrambleCodec.h"

#include <cstdint>
#include <string>

namespace tamrel::test {

inline std::string RawField(const std::string& text) {
    std::string field = text.substr(0, 40);
    field.resize(40, '\0');
    return field;
}

// The password as stored: scrambled through the pair walk.
inline std::string ScrambledText(const std::string& plain) {
    std::string out = plain;
    for (auto& c : out)
        c = static_cast<char>(ScrambleCharByPairWalk(static_cast<unsigned char>(c)));
    return out;
}

inline std::string RawRecord(const std::string& service, const std::string& user = "SYSTEM", std::uint32_t mode = 0,
                             const std::string& defaultTs = "USERS", const std::string& tempTs = "TEMP",
                             const std::string& storedPassword = "") {
    std::string record = RawField(service) + RawField(user);
    for (int i = 0; i < 4; ++i)
        record += static_cast<char>((mode >> (8 * i)) & 0xFF);
    record += RawField(defaultTs) + RawField(tempTs) + RawField(storedPassword);
    return record;
}

inline ConfigEntry Entry(const std::string& service, const std::string& user = "SYSTEM", std::int32_t mode = 0,
                         const std::string& password = "manager") {
    ConfigEntry entry = MakeEmptyConfigEntry();
    SetConfigField(entry.szServiceName, service);
    SetConfigField(entry.szUserName, user);
    entry.nAuthMode = mode;
    SetConfigField(entry.szDefaultTablespace, "USERS");
    SetConfigField(entry.szTemporaryTablespace, "TEMP");
    SetConfigField(entry.szPassword, password);
    return entry;
}

} // namespace tamrel::test
