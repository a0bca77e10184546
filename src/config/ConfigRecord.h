#pragma once
// The on-disk form of a ConfigEntry: 204 bytes, the mode a little-endian int at offset 80
// whatever the host's byte order.
#include "config/ConfigEntry.h"

#include <cstddef>
#include <string>

namespace tamrel {

inline constexpr size_t kConfigRecordSize = 204;
inline constexpr size_t kAuthModeOffset = 80;

using ConfigRecord = unsigned char[kConfigRecordSize];

// The label of the first text field without a terminator ("service name", ..., "password"),
// or nullptr when every field fits.
const char* FirstUnterminatedConfigField(const ConfigEntry& entry);

// Writes `entry` with zero bytes behind every terminator. Every field must be terminated.
void EncodeConfigRecord(const ConfigEntry& entry, ConfigRecord& record);

// The entry a record holds. Bytes behind a terminator read as zero; a damaged field without
// a terminator in its 40 bytes is cut to its first 39 bytes, so every field of a returned
// entry is terminated and the name callers see is the name that finds the record again.
ConfigEntry DecodeConfigRecord(const unsigned char* record);

// True when the record's service name, read as DecodeConfigRecord reads it, equals `name`
// ignoring ASCII letter case.
bool ConfigRecordNameMatches(const unsigned char* record, const std::string& name);

// ASCII upper case up to the terminator.
void UpperCaseConfigField(char (&field)[kConfigFieldSize]);

} // namespace tamrel
