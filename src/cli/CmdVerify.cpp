// tamrel-config verify: one database against the catalog the program ships.
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/JsonReport.h"
#include "cli/RunContext.h"
#include "cli/RunOutput.h"
#include "cli/VerifyOutput.h"
#include "installer/CCatalogInstaller.h"

#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config verify --service S [--user U | --external-auth] [--mode default|sysdba]\n"
    "         [--password-file F] [--json]\n\n"
    "Connects as the administrator and compares the database with the catalog this program\n"
    "ships for its release: the version row; every catalog table, index, view and PL/SQL unit\n"
    "present and VALID (an invalid unit with its DBA_ERRORS lines); the roles, system privileges\n"
    "and (from release 12) the quota the installation gives TAMREL; the SYS.T... views of the\n"
    "release's list with their grants to PUBLIC and, when the role exists, to\n"
    "TAMREL_MONITORING_ROLE, and the grants on the listed SYS packages; the owner's default\n"
    "and temporary tablespaces as the list file stores them for the service (when it does);\n"
    "objects in the TAMREL schema that the catalog does not make (drift). Only queries.\n\n"
    "  --service S        net service name; (LOCAL) for the local default database\n"
    "  --user U           administrator account (default SYS)\n"
    "  --external-auth    connect as /@S: the Oracle client's wallet names the account and\n"
    "                     holds its password; none is asked for (not with --user or\n"
    "                     --password-file)\n"
    "  --mode M           default or sysdba; without it, sysdba for SYS (9i and later accept\n"
    "                     SYS only so) and default for any other account\n"
    "  --password-file F  read the password from the first line of F\n"
    "  --json             the result and every finding as one JSON object\n\n"
    "The state is current, outdated (another version row), invalid objects, incomplete\n"
    "(something missing) or not installed. Drift is reported but leaves the state current.\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
    "example:\n"
    "  tamrel-config verify --service ORA10G --password-file ~/.tamrel-sys\n\n"
    "exit codes: 0 current and nothing found, 1 anything found (or the dictionary could not\n"
    "            be read), 2 usage error, 3 could not connect or Config/ is incomplete\n";

void PrintReport(const VerifyReport& report) {
    std::printf("Service : %s\n", report.service.c_str());
    std::printf("Release : %s (catalog label %s), %s\n", report.release.c_str(), report.label.c_str(),
                report.container.c_str());
    std::printf("Catalog : %s (this program ships %s)\n",
                report.catalogVersion.empty() ? "no version row" : report.catalogVersion.c_str(),
                report.shippedVersion.c_str());
    std::printf("State   : %s\n", HealthWord(report.health).c_str());
    if (report.findings.empty()) {
        std::printf("Findings: none\n");
        return;
    }
    std::printf("Findings: %zu\n", report.findings.size());
    for (const auto& finding : report.findings)
        std::printf("  %-16s %s\n", FindingKindWord(finding.kind).c_str(), finding.text.c_str());
}

} // namespace

int CmdVerify(const Args& args) {
    COptions options;
    if (!options.Parse("verify", args,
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
        return UsageError("verify", "--service is required");
    if (!options.Positional().empty())
        return UsageError("verify", "unexpected argument " + options.Positional()[0]);
    std::string user;
    int authMode = 0;
    if (!ChooseAccount("verify", options, user, authMode))
        return kExitUsage;
    if (!ConfigFolderComplete("verify"))
        return kExitNothingDone;
    const std::string service = options.Value("service");
    std::string password;
    if (!ObtainAccountPassword("verify", options, user, password))
        return kExitUsage;

    CRunOutput output(service, false, {});
    output.AddSecret(password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(user, service);
    CScopedThreadMessageService scope(&messages);
    CCatalogInstaller engine;
    const bool connected = ConnectDba(engine, user, password, service, authMode, /*inspectOnly=*/true);
    std::fill(password.begin(), password.end(), '\0');
    if (!connected)
        return kExitNothingDone;
    VerifyReport report;
    report.service = service;
    const bool read = VerifyCatalog(engine.DbaSession(), ListedTablespaces(service), report);
    if (!read)
        NoteFailure(report.reason);
    const int exitCode = VerifyPassed(report) ? kExitSuccess : kExitFailed;
    if (options.Has("json")) {
        Json object = VerifyReportJson(report);
        object["exitCode"] = exitCode;
        PrintJsonObject(std::move(object));
    } else {
        PrintReport(report);
    }
    return exitCode;
}

} // namespace tamrel::cli
