#pragma once
// The keyring items of this home's list: each entry that keeps its password in the keyring
// uses the item of its service, its user and this list file. An item leaves the keyring as
// soon as no entry of the list uses it any more.
#include "config/ConfigEntry.h"
#include "config/Keyring.h"

#include <string>

namespace tamrel {

// The list file's absolute path, as the keyring's items name it.
std::string ConfigListKeyringPath();
KeyringKey ConfigKeyringKey(const std::string& service, const std::string& user);
KeyringKey EntryKeyringKey(const ConfigEntry& entry);

// True when both entries (passwords in plain text) keep their password in one keyring item.
bool SameKeyringItem(const ConfigEntry& a, const ConfigEntry& b);

// Clears the item of `gone` (password in plain text), which an entry used before it changed
// or left the list, unless a record of `records` (the list as on disk) still uses it. Best
// effort: the list is right either way, and a keyring that cannot be reached keeps an orphan.
void ForgetKeyringItemUnlessUsed(const ConfigEntry& gone, const std::string& records);

} // namespace tamrel
