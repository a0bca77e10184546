// tamrel-config info: the DBMS information of a database and its installed catalog version.
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/JsonReport.h"
#include "cli/RunContext.h"
#include "cli/RunOutput.h"
#include "cli/RunSummary.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/ConnectionCheck.h"

#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config info --service S [--user U] [--mode default|sysdba] [--password-file F] [--json]\n\n"
    "Connects as the administrator and shows the server's version text, host name and\n"
    "database name, and the catalog version installed there.\n\n"
    "  --service S        net service name; (LOCAL) for the local default database\n"
    "  --user U           administrator account (default SYS)\n"
    "  --mode M           default or sysdba; without it, sysdba for SYS (9i and later accept\n"
    "                     SYS only so) and default for any other account\n"
    "  --password-file F  read the password from the first line of F\n"
    "  --json             the information as one JSON object\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
    "example:\n"
    "  tamrel-config info --service ORA10G --password-file ~/.tamrel-sys\n\n"
    "exit codes: 0 shown, 1 connection failed or server too old, 2 usage error\n";

// "3.1.5.11", "installed (version unknown)" or "not installed".
std::string CatalogState(CCatalogInstaller& engine, bool& installed, std::string& version) {
    installed = engine.CatalogOwnerExists();
    if (!installed)
        return "not installed";
    if (InstalledCatalogVersion(engine.DbaSession(), version))
        return version;
    return "installed (version unknown)";
}

} // namespace

int CmdInfo(const Args& args) {
    COptions options;
    if (!options.Parse("info", args,
                       {{"service", true}, {"user", true}, {"mode", true}, {"password-file", true}, {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (!options.Has("service"))
        return UsageError("info", "--service is required");
    if (!options.Positional().empty())
        return UsageError("info", "unexpected argument " + options.Positional()[0]);
    int authMode = 0;
    if (!ChooseAuthMode(options, options.Value("user", "SYS"), authMode))
        return UsageError("info", "--mode takes default or sysdba");
    std::string service = options.Value("service");
    std::string password;
    if (!ObtainDbaPassword("info", options.Value("password-file"), password))
        return kExitUsage;

    CRunOutput output(service, false, {});
    output.AddSecret(password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(options.Value("user", "SYS"), service);
    CScopedThreadMessageService scope(&messages);
    CCatalogInstaller engine;
    if (!ConnectDba(engine, options.Value("user", "SYS"), password, service, authMode))
        return kExitFailed;
    COCISession* session = engine.DbaSession();
    bool installed = false;
    std::string version;
    if (options.Has("json")) {
        std::string host = QueryHostName(session);
        std::string name = QueryDatabaseName(session);
        std::string state = CatalogState(engine, installed, version);
        PrintJsonObject({{"service", service},
                         {"serverVersion", session->m_strVersion},
                         {"major", session->m_nMajorVersion},
                         {"minor", session->m_nMinorVersion},
                         {"hostName", host},
                         {"databaseName", name},
                         {"catalogInstalled", installed},
                         {"catalogVersion", version}});
        return kExitSuccess;
    }
    std::printf("%s\n\n", DbmsInfoText(session).c_str());
    std::printf("Catalog : %s\n", CatalogState(engine, installed, version).c_str());
    std::printf("Driver  : %s\n", DriverDescription().c_str());
    return kExitSuccess;
}

} // namespace tamrel::cli
