#pragma once
// Entries of the list file for GUI tests, written through the list file's own operations.
#include "config/ConfigEntry.h"

#include <string>

namespace tamrel::test {

struct EntrySpec {
    std::string service;
    std::string user = "SYS";
    int authMode = 1; // SYSDBA
    std::string defaultTablespace = "USERS";
    std::string temporaryTablespace = "TEMP";
    std::string password = "change_on_install";
};

ConfigEntry MakeEntry(const EntrySpec& spec);
// Saves the entry into the home directory's list file; false when that failed.
bool SaveEntry(const EntrySpec& spec);

} // namespace tamrel::test
