// The list-file operations on arbitrary bytes stored as the list file (or as the seed
// file) of a scratch home. The first byte chooses what else runs after the reads.
#include "FuzzSupport.h"

#include "config/ConfigEntry.h"
#include "config/ConfigList.h"

#include <cctype>
#include <filesystem>
#include <string>

using namespace tamrel;
using tamrel::fuzz::Check;

namespace {

size_t CountNamed(const std::vector<ConfigEntry>& entries, const std::string& name) {
    size_t n = 0;
    for (const auto& e : entries) {
        std::string stored = ConfigFieldText(e.szServiceName);
        bool same = stored.size() == name.size();
        for (size_t i = 0; same && i < name.size(); ++i)
            same = std::toupper(static_cast<unsigned char>(stored[i])) ==
                   std::toupper(static_cast<unsigned char>(name[i]));
        n += same;
    }
    return n;
}

void CheckEntries(const std::vector<ConfigEntry>& entries) {
    for (const auto& e : entries)
        for (const auto* field :
             {&e.szServiceName, &e.szUserName, &e.szDefaultTablespace, &e.szTemporaryTablespace, &e.szPassword})
            Check(ConfigFieldText(*field).size() < kConfigFieldSize, "a field without its terminator");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseScratchHome();
    if (size < 1)
        return 0;
    const int mode = data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto home = fuzz::ScratchDirectory();
    std::filesystem::remove(home / kConfigListFileName);
    std::filesystem::remove(home / kSeedFileName);
    if (mode & 8) {
        fuzz::WriteBytes(home / kSeedFileName, bytes);
        AdoptSeedFile();
    } else {
        fuzz::WriteBytes(home / kConfigListFileName, bytes);
    }

    const std::vector<ConfigEntry> entries = ReadConfigList();
    Check(entries.size() == bytes.size() / sizeof(ConfigEntry), "not one entry per whole record");
    CheckEntries(entries);
    const std::string name = entries.empty() ? std::string("ORCL") : ConfigFieldText(entries.front().szServiceName);
    ConfigEntry found{};
    Check(ReadConfigEntry(name, found) == (CountNamed(entries, name) > 0), "ReadConfigEntry disagrees with the list");

    if (mode & 1) {
        const size_t named = CountNamed(entries, name);
        Check(RemoveConfigEntries(name), "a removal failed");
        const std::vector<ConfigEntry> after = ReadConfigList();
        Check(after.size() == entries.size() - named, "a removal kept or lost the wrong entries");
        Check(CountNamed(after, name) == 0, "a removed name is still listed");
        Check(std::filesystem::file_size(home / kConfigListFileName) % sizeof(ConfigEntry) == 0,
              "a removal left a fragment");
    }
    if (mode & 2) {
        ConfigValues values;
        values.strServiceName = name;
        values.strUserName = "SYSTEM";
        values.strDefaultTablespace = "USERS";
        values.strTemporaryTablespace = "TEMP";
        values.strPassword = std::string(bytes.substr(0, 39));
        if (values.strPassword.find('\0') != std::string::npos)
            values.strPassword.resize(values.strPassword.find('\0'));
        ConfigEntry entry{};
        Check(MakeConfigEntry(values, entry), "a 39-byte value refused");
        Check(SaveConfigEntry(entry), "a save failed");
        ConfigEntry back{};
        Check(ReadConfigEntry(name, back), "a saved entry is not found");
        Check(ConfigFieldText(back.szPassword) == values.strPassword, "the password did not come back");
    }
    return 0;
}
