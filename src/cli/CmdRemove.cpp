// tamrel-config remove: removes databases from the list file.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "config/ConfigList.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {

namespace {

const char* const kHelp = "usage: tamrel-config remove SERVICE... [--yes]\n\n"
                          "Removes every entry of each named service (letter case ignored) from the list file.\n"
                          "Asks for confirmation on a terminal.\n\n"
                          "  --yes (-y)  remove without asking (needed when not run on a terminal)\n\n"
                          "exit codes: 0 removed, 1 a removal failed or was declined, or the list file cannot be\n"
                          "            read, 2 usage error,\n"
                          "            3 no list file or an unknown service (nothing removed)\n";

bool IsListed(const std::vector<ConfigEntry>& entries, const std::string& service) {
    return std::any_of(entries.begin(), entries.end(), [&](const ConfigEntry& e) {
        return installer::EqualsNoCase(ConfigFieldText(e.szServiceName), service);
    });
}

} // namespace

int CmdRemove(const Args& args) {
    COptions options;
    if (!options.Parse("remove", args, {{"yes", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    const auto& services = options.Positional();
    if (services.empty())
        return UsageError("remove", "name at least one SERVICE");
    bool yes = options.Has("yes");
    if (!yes && !CConsole::Instance().Interactive())
        return UsageError("remove", "not on a terminal: give --yes to remove without asking");
    if (!ListFileExists())
        return NoListFile("remove");
    std::vector<ConfigEntry> entries;
    if (std::string error; !ReadConfigList(entries, &error)) {
        std::fprintf(stderr, "tamrel-config remove: %s\n", error.c_str());
        return kExitFailed;
    }
    for (const auto& service : services)
        if (!IsListed(entries, service)) {
            std::fprintf(stderr, "tamrel-config remove: %s is not in the list; nothing removed\n", service.c_str());
            return kExitNothingDone;
        }
    int exitCode = kExitSuccess;
    for (const auto& service : services) {
        bool confirmed = yes;
        if (!yes && !AskTerminalYesNo(FormatStr(str::kAskDeleteConfiguration, {service}), confirmed))
            confirmed = false;
        if (!confirmed) {
            std::printf("%s: kept\n", service.c_str());
            exitCode = kExitFailed;
        } else if (std::string error; !RemoveConfigEntries(service, &error)) {
            std::fprintf(stderr, "error: %s (%s): %s\n", LoadStr(str::kDeleteConfigurationFailed).c_str(),
                         service.c_str(), error.c_str());
            exitCode = kExitFailed;
        } else {
            std::printf("%s: removed\n", service.c_str());
        }
    }
    return exitCode;
}

} // namespace tamrel::cli
