// tamrel-config secrets migrate: the list's scrambled passwords moved into the desktop keyring.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/JsonReport.h"
#include "config/ConfigList.h"
#include "config/Keyring.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config secrets migrate [SERVICE...] [--json]\n\n"
    "Moves the administrator passwords that the list file keeps scrambled into the desktop\n"
    "keyring (a Secret Service such as GNOME Keyring or KWallet), keyed by service and user;\n"
    "each entry then holds a marker instead of the password, and every command reads the\n"
    "password from the keyring. Entries that log on externally (/@SERVICE) or whose password\n"
    "is in the keyring already are left as they are. Every entry of a SERVICE is moved (one\n"
    "per user); without SERVICE every entry of the list.\n"
    "tamrel-config list shows where each password is kept.\n\n"
    "  --json   one JSON object: {\"databases\":[{\"service\",\"user\",\"result\",\"reason\"}]}, result\n"
    "           being moved, keyring (already there), external or failed\n\n"
    "exit codes: 0 moved (or nothing to move), 1 an entry could not be moved (the others were),\n"
    "            2 usage error, 3 no list file, no keyring, or a SERVICE not in the list\n";

struct Outcome {
    std::string service;
    std::string user;
    std::string result;
    std::string reason;
};

} // namespace

int CmdSecrets(const Args& args) {
    COptions options;
    if (!options.Parse("secrets", args, {{"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    const std::vector<std::string>& words = options.Positional();
    if (words.empty() || words[0] != "migrate")
        return UsageError("secrets", words.empty() ? "the command is missing: secrets migrate [SERVICE...]"
                                                   : "unknown command '" + words[0] + "'");
    const std::vector<std::string> named(words.begin() + 1, words.end());
    if (!ListFileExists())
        return NoListFile("secrets");
    if (std::string why; !KeyringAvailable(&why))
        return CommandError("secrets",
                            "no keyring to move the passwords to: " + why + "; they stay scrambled in the list file",
                            kExitNothingDone);
    std::vector<ConfigEntry> entries;
    if (std::string error; !ReadConfigList(entries, &error))
        return CommandError("secrets", error, kExitFailed);
    auto wipeAll = [&] {
        for (ConfigEntry& e : entries)
            std::fill(std::begin(e.szPassword), std::end(e.szPassword), '\0');
    };
    for (const std::string& name : named) {
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const ConfigEntry& e) {
            return installer::EqualsNoCase(ConfigFieldText(e.szServiceName), name);
        });
        if (!listed) {
            wipeAll();
            return CommandError("secrets", name + " is not in the list file", kExitNothingDone);
        }
    }
    // Every record of a named service moves: a list may keep one service for several users.
    std::vector<Outcome> outcomes;
    for (size_t index = 0; index < entries.size(); ++index) {
        ConfigEntry entry = PlainConfigEntry(entries[index]);
        auto wipe = [&] { std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0'); };
        const std::string service = ConfigFieldText(entry.szServiceName);
        if (!named.empty() && std::none_of(named.begin(), named.end(),
                                           [&](const std::string& n) { return installer::EqualsNoCase(n, service); })) {
            wipe();
            continue;
        }
        Outcome outcome{service, ConfigFieldText(entry.szUserName), {}, {}};
        switch (EntryPasswordStorage(entry)) {
        case PasswordStorage::External:
            outcome.result = "external";
            break;
        case PasswordStorage::Keyring:
            outcome.result = "keyring";
            break;
        case PasswordStorage::Scrambled:
            outcome.result = SaveConfigEntryWithPasswordAt(index, entry, PasswordStorage::Keyring, &outcome.reason)
                                 ? "moved"
                                 : "failed";
            break;
        }
        wipe();
        outcomes.push_back(outcome);
    }
    wipeAll();
    const bool failed =
        std::any_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.result == "failed"; });
    if (options.Has("json")) {
        Json databases = Json::array();
        for (const Outcome& o : outcomes) {
            Json item = {{"service", o.service}, {"user", o.user}, {"result", o.result}};
            if (!o.reason.empty())
                item["reason"] = o.reason;
            databases.push_back(std::move(item));
        }
        PrintJsonObject({{"databases", std::move(databases)}});
    } else {
        for (const Outcome& o : outcomes) {
            const std::string text = o.result == "moved"      ? "moved to the keyring"
                                     : o.result == "keyring"  ? "already in the keyring"
                                     : o.result == "external" ? "external logon: no password stored"
                                                              : "not moved: " + o.reason;
            std::printf("%s (%s): %s\n", o.service.c_str(), o.user.c_str(), text.c_str());
        }
    }
    return failed ? kExitFailed : kExitSuccess;
}

} // namespace tamrel::cli
