// tamrel-config list: the configured databases in file order, never the password.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/JsonReport.h"
#include "cli/RunSummary.h"
#include "common/HomeDirectory.h"
#include "config/ConfigList.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config list [--json]\n\n"
    "Shows the configured databases of the list file in file order: service, user,\n"
    "authentication mode, tablespaces and where the administrator's password is kept (never\n"
    "the password): scrambled in the list file, keyring (the desktop keyring holds it), or\n"
    "external (the user \"/\": the Oracle client's wallet holds it).\n\n"
    "  --json   one JSON object for scripts: {\"databases\":[{\"service\":...},...],\"driver\":...}\n\n"
    "exit codes: 0 listed, 1 the list file cannot be read, 2 usage error, 3 no list file\n";

// Where a listed entry keeps its password (the list's passwords are read scrambled).
std::string StorageName(const ConfigEntry& listed) {
    ConfigEntry plain = PlainConfigEntry(listed);
    const PasswordStorage storage = EntryPasswordStorage(plain);
    std::fill(std::begin(plain.szPassword), std::end(plain.szPassword), '\0');
    return PasswordStorageName(storage);
}

void PrintJson(const std::vector<ConfigEntry>& entries) {
    Json databases = Json::array();
    for (const ConfigEntry& e : entries)
        databases.push_back({{"service", ConfigFieldText(e.szServiceName)},
                             {"user", ConfigFieldText(e.szUserName)},
                             {"mode", AuthModeLabel(e.nAuthMode)},
                             {"defaultTablespace", ConfigFieldText(e.szDefaultTablespace)},
                             {"temporaryTablespace", ConfigFieldText(e.szTemporaryTablespace)},
                             {"passwordStorage", StorageName(e)}});
    PrintJsonObject({{"databases", std::move(databases)}});
}

void PrintTable(const std::vector<ConfigEntry>& entries) {
    std::vector<std::vector<std::string>> rows = {{"SERVICE", "USER", "MODE", "DEFAULT", "TEMPORARY", "PASSWORD"}};
    for (const ConfigEntry& e : entries)
        rows.push_back({ConfigFieldText(e.szServiceName), ConfigFieldText(e.szUserName), AuthModeLabel(e.nAuthMode),
                        ConfigFieldText(e.szDefaultTablespace), ConfigFieldText(e.szTemporaryTablespace),
                        StorageName(e)});
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c] + std::string(widths[c] - row[c].size() + 2, ' ') : row[c];
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

int CmdList(const Args& args) {
    COptions options;
    if (!options.Parse("list", args, {{"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (!options.Positional().empty())
        return UsageError("list", "unexpected argument " + options.Positional()[0]);
    if (!ListFileExists())
        return NoListFile("list");
    std::vector<ConfigEntry> entries;
    if (std::string error; !ReadConfigList(entries, &error)) {
        return CommandError("list", error, kExitFailed);
    }
    if (options.Has("json"))
        PrintJson(entries);
    else
        PrintTable(entries);
    return kExitSuccess;
}

} // namespace tamrel::cli
