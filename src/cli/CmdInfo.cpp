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
#include "common/HomeDirectory.h"
#include "common/SecretFile.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogState.h"
#include "installer/ConnectionCheck.h"

#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp = "usage: tamrel-config info --service S [--user U | --external-auth] [--mode default|sysdba]\n"
                          "         [--password-file F] [--json]\n\n"
                          "Connects as the administrator and shows the server's version text, host name and\n"
                          "database name, and the catalog version installed there with whether the catalog is\n"
                          "complete: objects of the shipped catalog that are missing or invalid, and an\n"
                          "installation that stopped before it wrote its version row.\n\n"
                          "  --service S        net service name; (LOCAL) for the local default database\n"
                          "  --user U           administrator account (default SYS)\n"
                          "  --external-auth    connect as /@S: the Oracle client's wallet names the account and\n"
                          "                     holds its password; none is asked for (not with --user or\n"
                          "                     --password-file)\n"
                          "  --mode M           default or sysdba; without it, sysdba for SYS (9i and later accept\n"
                          "                     SYS only so) and default for any other account\n"
                          "  --password-file F  read the password from the first line of F\n"
                          "  --json             the information as one JSON object\n\n"
                          "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
                          "example:\n"
                          "  tamrel-config info --service ORA10G --password-file ~/.tamrel-sys\n\n"
                          "exit codes: 0 shown (also for an incomplete catalog), 1 connection failed, server too old\n"
                          "or the dictionary could not be read, 2 usage error\n";

// The catalog's state for the session's release label; false after the query's error was shown.
bool ReadState(COCISession* session, CatalogState& state) {
    std::string label = CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, "");
    return ReadCatalogState(session, label, state);
}

Json InvalidObjectsJson(const CatalogState& state) {
    Json list = Json::array();
    for (const auto& object : state.invalid)
        list.push_back({{"name", object.name}, {"type", object.type}, {"error", object.firstError}});
    return list;
}

} // namespace

int CmdInfo(const Args& args) {
    COptions options;
    if (!options.Parse("info", args,
                       {{"service", true},
                        {"user", true},
                        {"external-auth", false},
                        {"mode", true},
                        {"password-file", true},
                        {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (!options.Has("service"))
        return UsageError("info", "--service is required");
    if (!options.Positional().empty())
        return UsageError("info", "unexpected argument " + options.Positional()[0]);
    std::string user;
    int authMode = 0;
    if (!ChooseAccount("info", options, user, authMode))
        return kExitUsage;
    std::string service = options.Value("service");
    std::string password;
    if (!ObtainAccountPassword("info", options, user, password))
        return kExitUsage;

    CRunOutput output(service, false, {});
    output.AddSecret(password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(user, service);
    CScopedThreadMessageService scope(&messages);
    CCatalogInstaller engine;
    const bool connected = ConnectDba(engine, user, password, service, authMode, /*inspectOnly=*/true);
    WipeString(password);
    if (!connected)
        return kExitFailed;
    COCISession* session = engine.DbaSession();
    CatalogState state;
    if (options.Has("json")) {
        std::string host = QueryHostName(session);
        std::string name = QueryDatabaseName(session);
        if (!ReadState(session, state))
            return kExitFailed;
        // "catalogInstalled" claims a usable catalog; "catalogOwner" is whether TAMREL exists.
        PrintJsonObject({{"service", service},
                         {"serverVersion", session->m_strVersion},
                         {"major", session->m_nMajorVersion},
                         {"minor", session->m_nMinorVersion},
                         {"hostName", host},
                         {"databaseName", name},
                         {"catalogInstalled", state.complete},
                         {"catalogOwner", state.ownerExists},
                         {"catalogComplete", state.complete},
                         {"catalogVersion", state.version},
                         {"catalogObjectsExpected", state.expectedCount},
                         {"catalogObjectsPresent", state.presentCount},
                         {"missingObjects", state.missing},
                         {"invalidObjects", InvalidObjectsJson(state)},
                         {"lastRunUnfinished", state.lastRunUnfinished},
                         {"home", HomeDirectory().string()},
                         {"catalogFolder", CatalogDirectory().string()}});
        return kExitSuccess;
    }
    std::printf("%s\n\n", DbmsInfoText(session).c_str());
    if (!ReadState(session, state))
        return kExitFailed;
    std::printf("Catalog : %s\n", CatalogStateText(state).c_str());
    std::printf("Driver  : %s\n", DriverDescription().c_str());
    // Which list and which catalog files this program uses, installed or portable.
    std::printf("Home    : %s\n", HomeDirectory().c_str());
    std::printf("Config  : %s\n", CatalogDirectory().c_str());
    return kExitSuccess;
}

} // namespace tamrel::cli
