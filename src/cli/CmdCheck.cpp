// tamrel-config check: the preflight of one database, or of listed ones with their stored
// accounts and tablespaces. Only queries reach the servers.
#include "cli/CheckOutput.h"
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "cli/ListRunner.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "config/OutputFile.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"
#include "installer/InstallerMessages.h"
#include "installer/Preflight.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config check --service S [--user U | --external-auth] [--mode default|sysdba]\n"
    "         [--password-file F]\n"
    "         [--default-tablespace T [[--default-datafile PATH] --default-size SIZE]]\n"
    "         [--temporary-tablespace T [[--temporary-datafile PATH] --temporary-size SIZE]]\n"
    "         [--json] [--fix-script FILE]\n"
    "       tamrel-config check --all | SERVICE... [--jobs N] [--json] [--fix-script FILE]\n\n"
    "Connects as the administrator and reports at once everything that would stop or harm an\n"
    "installation, sending only queries: the release and a container database's root; what the\n"
    "account may do against each installation step (SYS as SYSDBA may do all; another account\n"
    "is checked through SESSION_PRIVS); the tablespaces: present, online, of the right kind,\n"
    "their free space against an estimate of the catalog's segments (tables and indexes of the\n"
    "table scripts, one initial extent each), a new tablespace's data file already in use or one\n"
    "the database refuses (no name without Oracle-managed files, outside the PATH_PREFIX of a\n"
    "pluggable database, an ASM disk group it does not have); an\n"
    "installed catalog: its version, invalid objects, and the tables an upgrade drops and\n"
    "creates again (all but the option tables) with their row counts.\n\n"
    "  --service S                  net service name; (LOCAL) for the local default database\n"
    "  --user U                     administrator account (default SYS)\n"
    "  --external-auth              connect as /@S: the Oracle client's wallet names the account\n"
    "                               and holds its password; none is asked for (not with --user\n"
    "                               or --password-file)\n"
    "  --mode M                     default or sysdba; without it, sysdba for SYS and default\n"
    "                               for any other account\n"
    "  --password-file F            read the password from the first line of F\n"
    "  --default-tablespace T       the tablespace to check as TAMREL's default; with\n"
    "  --default-datafile PATH      and --default-size SIZE: a new one the installation creates\n"
    "                               (PATH an absolute path or an ASM name, +DISKGROUP[/...];\n"
    "                               --default-size alone: the database names the file, which\n"
    "                               needs Oracle-managed files, DB_CREATE_FILE_DEST)\n"
    "  --temporary-tablespace T     likewise for the temporary tablespace, with\n"
    "  --temporary-datafile PATH    and --temporary-size SIZE\n"
    "                               (tablespaces not named are not checked)\n"
    "  --all                        check every database of the list file with its stored\n"
    "                               account and tablespaces; SERVICE... checks the named ones\n"
    "  --jobs N (-j N)              with the list: check up to N databases at once (1 to 64)\n"
    "  --json                       the report as JSON (a list: {\"databases\": [...]})\n"
    "  --fix-script FILE            write the SQL an administrator would run as SYS to fix what\n"
    "                               a statement can fix (grants, a tablespace, its status, space);\n"
    "                               the program runs none of it\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
    "example:\n"
    "  tamrel-config check --service ORA19C --user SYSTEM --password-file ~/.pw \\\n"
    "      --default-tablespace USERS --temporary-tablespace TEMP --fix-script fix.sql\n\n"
    "exit codes: 0 ready (warnings allowed), 1 problems found (or the fix script could not be\n"
    "written), 2 usage error, 3 could not check (connection failed, no list file); with the\n"
    "list, the worst of the databases' codes\n";

const std::vector<OptionSpec> kSpecs = {{"service", true},
                                        {"user", true},
                                        {"external-auth", false},
                                        {"mode", true},
                                        {"password-file", true},
                                        {"default-tablespace", true},
                                        {"default-datafile", true},
                                        {"default-size", true},
                                        {"temporary-tablespace", true},
                                        {"temporary-datafile", true},
                                        {"temporary-size", true},
                                        {"json", false},
                                        {"fix-script", true},
                                        {"all", false},
                                        {"jobs", true}};

// Messages of a check over the list: kept for the database's result instead of printed.
class CCapturedMessages : public IMessageService {
public:
    MsgAnswer Show(const Message& message) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strText += (m_strText.empty() ? "" : "\n") + TerminalText(message.text);
        return message.defaultAnswer;
    }
    std::string Text() const { return m_strText; }

private:
    std::mutex m_mutex;
    std::string m_strText;
};

struct CheckResult {
    std::string service;
    bool checked = false;
    std::string error;
    PreflightReport report;
    int ExitCode() const { return !checked ? kExitNothingDone : report.HasProblems() ? kExitFailed : kExitSuccess; }
};

int ParseChoice(const COptions& options, const char* kind, TablespaceChoice& choice) {
    const std::string prefix = kind;
    choice.name = options.Value(prefix + "-tablespace");
    choice.datafile = options.Value(prefix + "-datafile");
    choice.size = options.Value(prefix + "-size");
    bool datafile = options.Has(prefix + "-datafile"), size = options.Has(prefix + "-size");
    if (choice.name.empty() && (datafile || size))
        return UsageError("check",
                          "--" + prefix + "-datafile and --" + prefix + "-size need --" + prefix + "-tablespace");
    if (!choice.name.empty() && !IsSimpleSqlName(choice.name))
        return UsageError("check", "--" + prefix + "-tablespace '" + choice.name +
                                       "' is not a simple SQL name (a letter, then letters, digits, _, $ or #)");
    if (datafile && !size)
        return UsageError("check", "--" + prefix + "-datafile needs --" + prefix + "-size");
    if (datafile && (!IsDatafileName(choice.datafile) || !IsQuotableDatafilePath(choice.datafile)))
        return UsageError("check", "--" + prefix +
                                       "-datafile must be an absolute path (C:\\... or /...) or an ASM name "
                                       "(+DISKGROUP[/...]) without quotes");
    if (size && !IsTablespaceSize(choice.size))
        return UsageError("check", "--" + prefix + "-size must be a whole number, optionally followed by K, M, G or T");
    choice.name = installer::ToUpper(choice.name);
    return kExitSuccess;
}

// Connects without refusing a container's root (the check reports it) and runs the preflight.
// A server refused as too old keeps its session, so its release is still reported.
void CheckOne(const DbaAccount& account, const PreflightRequest& request, CheckResult& result) {
    CCatalogInstaller engine;
    ConnectFeedback feedback = InteractiveConnectFeedback({}, {});
    feedback.refuseContainerRoot = false;
    engine.ConnectDba(account, feedback);
    if (engine.DbaSession() && RunPreflight(engine.DbaSession(), request, result.report))
        result.checked = true;
    engine.ReleaseDbaSession();
}

bool WriteFixScript(const std::string& path, const std::vector<CheckResult>& results) {
    std::string text;
    for (const auto& result : results) {
        if (!result.checked)
            continue;
        std::string part = FixScriptText(result.report, result.service);
        text += part.empty() ? "-- " + result.service + ": nothing found that a statement fixes.\n\n" : part;
    }
    std::string error;
    if (WriteOutputFile(path, text, error))
        return true;
    CommandError("check", "the fix script: " + error, kExitFailed);
    return false;
}

Json ResultJson(const CheckResult& result) {
    return result.checked ? PreflightJson(result.service, result.report) : UncheckedJson(result.service, result.error);
}

int Report(const std::vector<CheckResult>& results, bool json, bool list, const std::string& fixScript) {
    int rc = kExitSuccess;
    for (const auto& result : results)
        rc = std::max(rc, result.ExitCode());
    if (!fixScript.empty() && !WriteFixScript(fixScript, results))
        rc = std::max(rc, kExitFailed);
    if (json) {
        if (!list && !results[0].checked)
            return rc; // the connection's failure is the run's error object
        Json out = list ? Json{{"databases", Json::array()}} : ResultJson(results[0]);
        if (list)
            for (const auto& result : results)
                out["databases"].push_back(ResultJson(result));
        if (!fixScript.empty())
            out["fixScript"] = fixScript;
        out["exitCode"] = rc;
        PrintJsonObject(out);
        return rc;
    }
    for (size_t i = 0; i < results.size(); ++i) {
        const CheckResult& result = results[i];
        if (i > 0)
            std::printf("\n");
        if (result.checked)
            std::printf("%s", PreflightText(result.service, result.report).c_str());
        else if (list)
            std::printf("Database   : %s\nNot checked: %s\n", result.service.c_str(), result.error.c_str());
    }
    if (!fixScript.empty())
        std::printf("\nFix script : %s (not run)\n", fixScript.c_str());
    return rc;
}

int CheckService(const COptions& options, const PreflightRequest& request) {
    DbaAccount account{.user = {}, .password = {}, .service = options.Value("service"), .authMode = 0};
    if (!ChooseAccount("check", options, account.user, account.authMode))
        return kExitUsage;
    const std::string user = account.user;
    if (!ObtainAccountPassword("check", options, user, account.password))
        return kExitUsage;
    CRunOutput output(account.service, false, {});
    output.AddSecret(account.password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(user, account.service);
    CScopedThreadMessageService scope(&messages);
    std::vector<CheckResult> results(1);
    results[0].service = account.service;
    CheckOne(account, request, results[0]);
    WipeAccount(account);
    return Report(results, options.Has("json"), false, options.Value("fix-script"));
}

// One listed database with its stored account and tablespaces (both existing by then).
void CheckStored(const std::string& service, CheckResult& result) {
    result.service = service;
    CCapturedMessages messages;
    CScopedThreadMessageService scope(&messages);
    ConfigEntry entry{};
    if (!ReadConfigEntry(service, entry, &result.error)) {
        if (result.error.empty())
            result.error = messages.Text();
        return;
    }
    DbaAccount account;
    if (!StoredAccount(entry, account, result.error)) {
        std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
        return;
    }
    PreflightRequest request;
    request.defaultChoice.name = ConfigFieldText(entry.szDefaultTablespace);
    request.temporaryChoice.name = ConfigFieldText(entry.szTemporaryTablespace);
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    CheckOne(account, request, result);
    WipeAccount(account);
    if (!result.checked)
        result.error = messages.Text().empty() ? "the database could not be checked" : messages.Text();
}

int CheckList(const COptions& options) {
    int jobs = 1;
    if (options.Has("jobs") && !ParseJobs(options.Value("jobs"), jobs))
        return UsageError("check", "--jobs takes a whole number from 1 to 64");
    std::vector<std::string> services;
    if (int rc = ReadListedServices("check", options.Positional(), services))
        return rc;
    std::vector<CheckResult> results(services.size());
    InstallInterruptHandler();
    RunOverList(
        services.size(), jobs, [&](size_t i) { CheckStored(services[i], results[i]); },
        [&](size_t i) {
            results[i].service = services[i];
            results[i].error = "not started: the run was interrupted";
        });
    return InterruptedExitCode(Report(results, options.Has("json"), true, options.Value("fix-script")));
}

} // namespace

int CmdCheck(const Args& args) {
    COptions options;
    if (!options.Parse("check", args, kSpecs))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    const bool list = options.Has("all") || !options.Positional().empty();
    if (list) {
        if (options.Has("service"))
            return UsageError("check", "--service does not go with --all or SERVICE...");
        if (options.Has("all") && !options.Positional().empty())
            return UsageError("check", "--all does not go with SERVICE...");
        for (const char* single : {"user", "mode", "password-file", "default-tablespace", "default-datafile",
                                   "default-size", "temporary-tablespace", "temporary-datafile", "temporary-size"})
            if (options.Has(single))
                return UsageError("check", std::string("--") + single +
                                               " is for one --service; listed databases use their stored entries");
        return CheckList(options);
    }
    if (!options.Has("service"))
        return UsageError("check", "--service, --all or SERVICE... is required");
    if (options.Has("jobs"))
        return UsageError("check", "--jobs goes with --all or SERVICE...");
    PreflightRequest request;
    if (int rc = ParseChoice(options, "default", request.defaultChoice))
        return rc;
    if (int rc = ParseChoice(options, "temporary", request.temporaryChoice))
        return rc;
    return CheckService(options, request);
}

} // namespace tamrel::cli
