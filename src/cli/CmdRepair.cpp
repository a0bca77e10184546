// tamrel-config repair: what verify finds in a current catalog mended in place, for one
// database or the listed ones.
#include "cli/CliInstaller.h"
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "cli/ListRunner.h"
#include "cli/PlanOutput.h"
#include "cli/RepairOutput.h"
#include "cli/RunOutput.h"
#include "cli/VerifyOutput.h"
#include "db/DbDriver.h"
#include "installer/CatalogRepairJob.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config repair --service S [--user U | --external-auth] [--mode default|sysdba]\n"
    "         [--password-file F] [--plan] [--yes] [--json]\n"
    "       tamrel-config repair --all | SERVICE... [--jobs N] [--plan] [--json]\n\n"
    "Verifies the database (see tamrel-config verify) and, when its catalog has the version this\n"
    "program ships, mends in place only what verify found, in the order an installation makes\n"
    "it: a role, system privilege or quota of the owner TAMREL, a missing or revoked grant\n"
    "on a SYS view or package, a missing SYS.T... view, a\n"
    "missing catalog table (created with its indexes, comments, grants and shipped rows), a\n"
    "missing index, a missing catalog view or PL/SQL unit, and an invalid one (created again\n"
    "from the shipped source). Nothing that exists and is valid is dropped or replaced, no\n"
    "existing table is touched (but the version record, written again after a new table, as\n"
    "an installation does), and no row is lost. Objects the catalog does not make (drift)\n"
    "and another tablespace of the owner are reported and left alone. Catalog objects are made\n"
    "by their owner TAMREL, whose password is set to the program's setting first, as an\n"
    "installation does. Afterwards the database is verified again.\n\n"
    "When the version differs (outdated, newer, not installed, an unfinished installation),\n"
    "nothing is changed: the result says an installation is needed and which catalog tables it\n"
    "would drop with their rows (as tamrel-config check does).\n\n"
    "  --service S        net service name; (LOCAL) for the local default database\n"
    "  --user U           administrator account (default SYS)\n"
    "  --external-auth    connect as /@S with the Oracle client's wallet\n"
    "  --mode M           default or sysdba; without it, sysdba for SYS and default otherwise\n"
    "  --password-file F  read the password from the first line of F\n"
    "  --plan             change nothing: the exact statements the repair would send, numbered,\n"
    "                     with the session's user and passwords as ********\n"
    "  --yes (-y)         repair without asking (asked on a terminal; without a terminal and\n"
    "                     without --yes the repair is declined)\n"
    "  --all              repair every database of the list file with its stored account and\n"
    "                     tablespaces (no question is asked); SERVICE... repairs the named ones\n"
    "  --jobs N (-j N)    with the list: up to N databases at once (1 to 64)\n"
    "  --json             the result as JSON: {\"service\",\"result\",\"outcome\",\"changed\",\"reason\",\n"
    "                     \"mended\":[{\"kind\",\"object\",\"action\"}],\"leftAlone\",\"installationDrops\",\n"
    "                     \"before\",\"after\",\"exitCode\"}; with the list {\"databases\":[...],\"exitCode\"}\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
    "examples:\n"
    "  tamrel-config repair --service ORA10G --plan\n"
    "  tamrel-config repair --service ORA10G --yes --json\n"
    "  tamrel-config repair --all --jobs 4\n\n"
    "exit codes: 0 the catalog verifies current with nothing found afterwards (or was planned),\n"
    "            1 anything left (an installation needed, declined, a failed statement, drift),\n"
    "            2 usage error, 3 could not connect, no list file or Config/ is incomplete;\n"
    "            with the list, the worst of the databases' codes\n";

const std::vector<OptionSpec> kSpecs = {
    {"service", true}, {"user", true}, {"external-auth", false}, {"mode", true}, {"password-file", true},
    {"plan", false},   {"yes", false}, {"json", false},          {"all", false}, {"jobs", true}};

// The question before anything is changed: --yes, a terminal, or no.
bool ConfirmRepair(const RepairWork& work, const std::string& service, bool yes, CRunOutput& output) {
    const std::string question =
        "Mend " + std::to_string(work.mended.size()) + " finding(s) of " + service + " in place?";
    output.Note("question: " + question);
    if (yes) {
        output.Note("answer: yes (--yes)");
        return true;
    }
    if (CConsole::Instance().Interactive()) {
        bool answer = false;
        return AskTerminalYesNo("Repair?", answer) && answer;
    }
    output.Note("answer: no (not on a terminal; give --yes to repair)");
    return false;
}

void Print(const RepairReport& report, bool json, int exitCode) {
    if (json) {
        Json object = RepairReportJson(report);
        object["exitCode"] = exitCode;
        PrintJsonObject(std::move(object));
        return;
    }
    if (report.plan)
        PrintPlan(*report.plan, report.outcome == RepairOutcome::Planned);
    PrintRepairReport(report);
}

int RepairOne(const COptions& options) {
    if (!options.Positional().empty())
        return UsageError("repair", "unexpected argument " + options.Positional()[0]);
    std::string user;
    int authMode = 0;
    if (!ChooseAccount("repair", options, user, authMode))
        return kExitUsage;
    if (!ConfigFolderComplete("repair"))
        return kExitNothingDone;
    const std::string service = options.Value("service");
    std::string password;
    if (!ObtainAccountPassword("repair", options, user, password))
        return kExitUsage;
    // With --json the log lines go to stderr: stdout holds the one object.
    CConsole::Instance().SetJsonMode(options.Has("json"));
    CRunOutput output(service, false, {});
    output.AddSecret(password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(user, service);
    CScopedThreadMessageService scope(&messages);
    InstallInterruptHandler();
    CCliInstaller engine(output);
    CAbortRegistration abortRegistration(engine.AbortFlag());
    engine.SetPlanning(options.Has("plan"));
    const bool connected = ConnectDba(engine, user, password, service, authMode, /*inspectOnly=*/true);
    std::fill(password.begin(), password.end(), '\0');
    if (!connected)
        return kExitNothingDone;
    engine.SetTargets(service, {}, {});
    RepairRequest request;
    request.verify = ListedTablespaces(service);
    request.plan = options.Has("plan");
    request.planAnswers = &messages;
    const bool yes = options.Has("yes");
    request.confirm = [&](const RepairWork& work) { return ConfirmRepair(work, service, yes, output); };
    RepairReport report;
    report.service = service;
    RepairConnected(engine, request, report);
    if (!report.reason.empty() && report.outcome != RepairOutcome::Repaired)
        NoteFailure(report.reason);
    const int exitCode = InterruptedExitCode(RepairExitCode(report));
    Print(report, options.Has("json"), exitCode);
    return exitCode;
}

// One listed database on a worker: its own output, messages and engine.
void RepairListed(const std::string& service, bool plan, bool prefix, RepairReport& report) {
    CRunOutput output(service, prefix, {});
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    CScopedThreadMessageService scope(&messages);
    CCliInstaller engine(output);
    CAbortRegistration abortRegistration(engine.AbortFlag());
    engine.SetPlanning(plan);
    RepairRequest request;
    request.plan = plan;
    request.planAnswers = &messages;
    RepairStoredEntry(engine, service, request, report);
    if (report.outcome == RepairOutcome::Unreachable && !messages.FirstError().empty())
        report.reason = TerminalText(messages.FirstError());
}

int RepairList(const COptions& options) {
    if (options.Has("all") && !options.Positional().empty())
        return UsageError("repair", "give --all or service names, not both");
    for (const char* accountOption : {"user", "external-auth", "mode", "password-file", "yes"})
        if (options.Has(accountOption))
            return UsageError("repair", std::string("--") + accountOption +
                                            " is for --service; listed databases use their stored accounts");
    int jobs = 1;
    if (options.Has("jobs") && !ParseJobs(options.Value("jobs"), jobs))
        return UsageError("repair", "--jobs takes a number from 1 to 64");
    // The stored list names real databases: a sandbox nobody asked for must not touch them.
    if (std::string notice = db::SandboxByDefaultNotice(); !notice.empty())
        return CommandError("repair", "refused: " + notice, kExitNothingDone);
    std::vector<std::string> services;
    if (int rc = ReadListedServices("repair", options.Positional(), services))
        return rc;
    if (!ConfigFolderComplete("repair"))
        return kExitNothingDone;
    const bool json = options.Has("json"), plan = options.Has("plan");
    CConsole::Instance().SetJsonMode(json);
    InstallInterruptHandler();
    std::vector<RepairReport> reports(services.size());
    const bool prefix = jobs > 1 && services.size() > 1;
    RunOverList(
        services.size(), jobs, [&](size_t i) { RepairListed(services[i], plan, prefix, reports[i]); },
        [&](size_t i) {
            reports[i].service = services[i];
            reports[i].reason = "not started: interrupted";
        });
    int worst = kExitSuccess;
    for (const auto& report : reports)
        worst = std::max(worst, RepairExitCode(report));
    const int exitCode = InterruptedExitCode(worst);
    if (json) {
        Json list = Json::array();
        for (const auto& report : reports)
            list.push_back(RepairReportJson(report));
        PrintJsonObject({{"databases", std::move(list)}, {"exitCode", exitCode}});
        return exitCode;
    }
    for (const auto& report : reports) {
        std::printf("\n");
        if (report.plan)
            PrintPlan(*report.plan, report.outcome == RepairOutcome::Planned);
        PrintRepairReport(report);
    }
    return exitCode;
}

} // namespace

int CmdRepair(const Args& args) {
    COptions options;
    if (!options.Parse("repair", args, kSpecs))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (options.Has("service")) {
        if (options.Has("all") || options.Has("jobs"))
            return UsageError("repair", "--all and --jobs are for the listed databases, not --service");
        return RepairOne(options);
    }
    if (!options.Has("all") && options.Positional().empty())
        return UsageError("repair", "give --service S, --all or the services of the list to repair");
    return RepairList(options);
}

} // namespace tamrel::cli
