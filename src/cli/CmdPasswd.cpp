// tamrel-config passwd: a new administrator credential for a listed database, tried first.
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/JsonReport.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"
#include "installer/InstallerMessages.h"
#include "installer/StoredCredential.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config passwd SERVICE [--user U | --external-auth] [--mode default|sysdba]\n"
    "         [--password-file F] [--json]\n\n"
    "Changes the administrator credential stored for SERVICE in the list file, for example\n"
    "after the password was changed on the server. The new credential is tried by logging on\n"
    "first; when it cannot log on, the list file is left as it was. The entry keeps its\n"
    "password where it keeps it: scrambled in the list file, in the desktop keyring, or\n"
    "nothing for an external logon.\n\n"
    "  --user U           store another account (default: the entry's own)\n"
    "  --external-auth    from now on log on as /@SERVICE: the Oracle client's wallet names\n"
    "                     the account and holds its password; nothing is stored\n"
    "  --mode M           default or sysdba; without it the entry's mode, or for a new --user\n"
    "                     sysdba for SYS and default for any other account\n"
    "  --password-file F  read the new password from the first line of F\n"
    "  --json             the result as one JSON object\n\n"
    "The new password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a\n"
    "terminal; it is never shown or logged.\n\n"
    "example:\n"
    "  tamrel-config passwd ORA19C --password-file ~/.tamrel-sys-new\n"
    "  tamrel-config passwd PROD1 --external-auth --mode sysdba\n\n"
    "A credential the entry holds already (the same account, mode and password) is tried all the\n"
    "same and left as it is: \"unchanged\" (\"changed\": false in JSON), exit code 0.\n\n"
    "exit codes: 0 changed or unchanged, 1 the new credential could not log on or the list file could not be\n"
    "            written (nothing changed), 2 usage error, 3 no list file or no entry for SERVICE\n";

// The account to store: the entry's own unless the options name another.
bool ChooseNewAccount(const COptions& options, const ConfigEntry& entry, DbaAccount& account) {
    const std::string storedUser = ConfigFieldText(entry.szUserName);
    if (options.Has("user") || options.Has("external-auth"))
        return ChooseAccount("passwd", options, account.user, account.authMode);
    account.user = storedUser;
    account.authMode = entry.nAuthMode;
    if (options.Has("mode") && !ParseAuthMode(options.Value("mode"), account.authMode)) {
        UsageError("passwd", "--mode takes default or sysdba");
        return false;
    }
    return true;
}

} // namespace

int CmdPasswd(const Args& args) {
    COptions options;
    if (!options.Parse(
            "passwd", args,
            {{"user", true}, {"external-auth", false}, {"mode", true}, {"password-file", true}, {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (options.Positional().size() != 1)
        return UsageError("passwd", options.Positional().empty() ? "SERVICE is required" : "one SERVICE at a time");
    const std::string service = options.Positional()[0];
    if (!ListFileExists())
        return NoListFile("passwd");
    ConfigEntry entry{};
    std::string error;
    const bool found = ReadConfigEntry(service, entry, &error);
    const PasswordStorage stored = EntryPasswordStorage(entry);
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    if (!found)
        return CommandError("passwd", error.empty() ? "no entry for " + service + " in the list file" : error,
                            error.empty() ? kExitNothingDone : kExitFailed);
    DbaAccount account;
    account.service = service;
    if (!ChooseNewAccount(options, entry, account))
        return kExitUsage;
    const bool external = account.user == kExternalUserName;
    if (!external &&
        !ObtainDbaPassword("passwd", options.Value("password-file"), account.password, account.user, service))
        return kExitUsage;
    if (!external && account.password.empty())
        return UsageError("passwd", LoadStr(str::kInputPassword));

    const bool json = options.Has("json");
    CConsole::Instance().SetJsonMode(json);
    CRunOutput output(service, false, {});
    output.AddSecret(account.password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(account.user, service);
    CScopedThreadMessageService scope(&messages);
    CCatalogInstaller engine;
    ConnectFeedback feedback =
        InteractiveConnectFeedback([] { CConsole::Instance().Progress(LoadStr(str::kConnecting)); },
                                   [](bool) { CConsole::Instance().ClearProgress(); });
    feedback.refuseContainerRoot = false;
    std::string reason, storage = PasswordStorageName(stored);
    bool changed = false;
    const bool succeeded = ChangeStoredCredential(engine, account, feedback, reason, &storage, &changed);
    WipeAccount(account);
    if (json) {
        Json result = {{"service", service}, {"changed", changed}, {"passwordStorage", storage}};
        if (!succeeded)
            result["reason"] = reason.empty() ? messages.FirstError() : reason;
        PrintJsonObject(std::move(result));
    } else if (succeeded) {
        const char* where = external               ? "external logon: the wallet holds the password"
                            : storage == "keyring" ? "password in the desktop keyring"
                                                   : "password scrambled in the list";
        if (changed)
            std::printf("%s: credential changed (%s)\n", service.c_str(), where);
        else
            std::printf("%s: credential unchanged: the list holds it already and it logs on (%s)\n", service.c_str(),
                        where);
    } else {
        std::fprintf(stderr, "tamrel-config passwd: %s: %s\n", service.c_str(), reason.c_str());
    }
    return succeeded ? kExitSuccess : kExitFailed;
}

} // namespace tamrel::cli
