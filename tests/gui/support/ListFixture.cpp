#include "support/ListFixture.h"

#include "config/ConfigList.h"

namespace tamrel::test {

ConfigEntry MakeEntry(const EntrySpec& spec) {
    ConfigEntry entry = MakeEmptyConfigEntry();
    SetConfigField(entry.szServiceName, spec.service);
    SetConfigField(entry.szUserName, spec.user);
    entry.nAuthMode = spec.authMode;
    SetConfigField(entry.szDefaultTablespace, spec.defaultTablespace);
    SetConfigField(entry.szTemporaryTablespace, spec.temporaryTablespace);
    SetConfigField(entry.szPassword, spec.password);
    return entry;
}

bool SaveEntry(const EntrySpec& spec) {
    return SaveConfigEntry(MakeEntry(spec));
}

} // namespace tamrel::test
