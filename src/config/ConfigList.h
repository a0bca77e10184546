#pragma once
// The list file of configured databases (TamrelConfigAdmin.cfg in the home directory).
// Every operation opens the file, works and closes it; nothing is cached.
#include "config/ConfigEntry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tamrel {

inline constexpr const char* kConfigListFileName = "TamrelConfigAdmin.cfg";
inline constexpr const char* kSeedFileName = "autoconfig.conf";
inline constexpr const char* kTempListFileName = "temp.conf";
// A larger list file is damaged: only this much of it is read, and it is never rewritten.
inline constexpr size_t kMaxConfigListSize = 64u * 1024 * 1024;

// Every operation below refuses a list file, seed file or temp.conf that is not a regular
// file (a FIFO, a device, a directory) without waiting on it. Those given `error` receive
// why they failed as one line naming the path, e.g. "cannot write PATH: No space left on
// device" or "PATH is not a regular file (a FIFO)"; it is emptied when they succeed.

// The entries in file order, their passwords still scrambled; empty when the file is
// missing or unreadable (no message).
std::vector<ConfigEntry> ReadConfigList();
// The same, telling a missing list (true, no entries) from one that cannot be read (false
// with the reason; `entries` then holds what could be read).
bool ReadConfigList(std::vector<ConfigEntry>& entries, std::string* error);
// True when `file` (open for reading and writing) holds an entry named `name`
// (ASCII case ignored); the file is then positioned just behind it.
bool FindConfigEntry(const std::string& name, std::FILE* file);
// The first entry named `name`, password in plain text. Shows "File open error."
// when the file cannot be opened; false without a message when there is none (and then
// `error` stays empty).
bool ReadConfigEntry(const std::string& name, ConfigEntry& entry, std::string* error = nullptr);
// Overwrites the entry of the same name in place or appends it; the password is
// given in plain text. Shows its own message and returns false on failure; a failed
// write leaves the file as it was before it (no partial record). The keyring item of the
// record it overwrites is cleared once no record of the list uses it (as do the saves below).
bool SaveConfigEntry(const ConfigEntry& entry, std::string* error = nullptr);
// An entry of ReadConfigList with its password in plain text (as ReadConfigEntry gives it);
// the caller wipes it.
ConfigEntry PlainConfigEntry(const ConfigEntry& listed);
// SaveConfigEntry with the password kept as `storage` says: in the desktop keyring the
// password goes there and the entry holds the keyring's marker (false with `error`, and
// nothing saved, when the keyring refuses); an external logon's entry keeps none.
bool SaveConfigEntryWithPassword(ConfigEntry entry, PasswordStorage storage, std::string* error = nullptr);
// SaveConfigEntryWithPassword over the record at `index` (file order, as ReadConfigList gives
// it) instead of the first of the entry's name: a list may hold several records of one
// service. Refused with a message, nothing saved, when that record no longer holds the
// entry's service and user.
bool SaveConfigEntryWithPasswordAt(size_t index, ConfigEntry entry, PasswordStorage storage,
                                   std::string* error = nullptr);
// Rewrites the file without every entry named `name`, and clears their keyring items; false
// (no message) on failure.
bool RemoveConfigEntries(const std::string& name, std::string* error = nullptr);
// Renames autoconfig.conf to the list file when only the seed exists. False only when
// a seed was there and could not be adopted (no message).
bool AdoptSeedFile(std::string* error = nullptr);

} // namespace tamrel
