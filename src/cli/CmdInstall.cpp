// tamrel-config install: the installation wizard's job for one database, without a window.
#include "cli/CliInstaller.h"
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/Interrupt.h"
#include "cli/PlanOutput.h"
#include "cli/RunContext.h"
#include "cli/RunOutput.h"
#include "cli/RunSummary.h"
#include "cli/UpgradeLossOutput.h"
#include "common/HomeDirectory.h"
#include "common/SecretFile.h"
#include "config/ConfigList.h"
#include "config/Keyring.h"
#include "db/COCISession.h"
#include "db/DbDriver.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/CatalogRepairJob.h"
#include "installer/CatalogVerify.h"
#include "installer/ConnectionCheck.h"
#include "installer/InstallPlan.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config install --service S [--user U | --external-auth] [--mode default|sysdba]\n"
    "         --default-tablespace T [[--default-datafile PATH] --default-size SIZE]\n"
    "         --temporary-tablespace T [[--temporary-datafile PATH] --temporary-size SIZE]\n"
    "         [--yes] [--if-needed] [--plan] [--password-file F] [--store-password scrambled|keyring]\n"
    "         [--on-script-error ask|skip|stop]\n"
    "         [--log-dir DIR]\n"
    "         [--json] [--quiet]\n\n"
    "Installs or upgrades the catalog in one database, as the installation wizard does, and\n"
    "on success saves the database in the list file. An upgrade drops and creates again every\n"
    "catalog table except the option tables, so their rows are lost: before the upgrade\n"
    "question (and in the log, with --yes as well) install lists those tables that hold rows\n"
    "and how many; tamrel-config check shows the same without installing.\n\n"
    "  --service S                  net service name (see tamrel-config services); (LOCAL) for\n"
    "                               the local default database; or an Easy Connect string,\n"
    "                               host[:port]/service (at most 39 bytes, the list's field)\n"
    "  --user U                     administrator account (default SYS)\n"
    "  --external-auth              connect as /@S: the Oracle client's wallet (external password\n"
    "                               store) names the account and holds its password; none is\n"
    "                               asked for, and the list file stores the user \"/\" and no\n"
    "                               password. Give --mode sysdba for a SYS credential\n"
    "  --mode M                     default or sysdba; without it, sysdba for SYS (9i and later\n"
    "                               accept SYS only so) and default for any other account\n"
    "  --default-tablespace T       default tablespace of user TAMREL: an existing permanent\n"
    "                               tablespace, or a new one with the two options below\n"
    "  --default-datafile PATH      the new tablespace's datafile: an absolute path on the\n"
    "                               server (C:\\... or /...) or an ASM name (+DISKGROUP or\n"
    "                               +DISKGROUP/dir/file); leave it out where the database names\n"
    "                               its files itself (Oracle-managed files: DB_CREATE_FILE_DEST\n"
    "                               is set); the tablespace is then made with DATAFILE SIZE only\n"
    "  --default-size SIZE          its size: a whole number, optionally followed by K, M, G or T\n"
    "  --temporary-tablespace T     temporary tablespace of user TAMREL, likewise with\n"
    "  --temporary-datafile PATH    and\n"
    "  --temporary-size SIZE        (new tablespaces are created before the catalog; a data file\n"
    "                               the database would refuse, such as one outside the PATH_PREFIX\n"
    "                               of a pluggable database, is refused before anything changes)\n"
    "  --yes (-y)                   upgrade an existing catalog without asking\n"
    "  --if-needed                  leave a database whose catalog verifies as current (see\n"
    "                               tamrel-config verify) alone: \"Unchanged\", exit 0, and\n"
    "                               \"changed\": false in JSON; a current version with findings\n"
    "                               is repaired in place (see tamrel-config repair): \"Repaired\",\n"
    "                               \"changed\": true and \"mended\": [...] in JSON; any other\n"
    "                               state installs\n"
    "  --plan                       change nothing: print the exact statements the installation\n"
    "                               would send to this database in its current state, in order,\n"
    "                               numbered, with the session's user (SYS, TAMREL) and passwords\n"
    "                               as ********, and the questions with the answers the options\n"
    "                               give (-- question: ... -> yes); only queries reach the server.\n"
    "                               The plan assumes every statement succeeds; nothing is saved in\n"
    "                               the list file. With --json each result holds \"plan\":\n"
    "                               {\"service\",\"statements\":[{\"user\",\"sql\"}],\"questions\"}\n"
    "  --password-file F            read the password from the first line of F\n"
    "  --store-password W           where the list keeps the password: scrambled (in the list\n"
    "                               file) or keyring (the desktop keyring, a Secret Service; the\n"
    "                               list holds a marker). Default: where the service's entry\n"
    "                               keeps it already, else scrambled\n"
    "  --on-script-error P          a failing table script statement: ask (on a terminal;\n"
    "                               stop otherwise), skip the rest of that script, or stop\n"
    "  --log-dir DIR                also write the log to DIR/SERVICE.log\n"
    "  --json                       the summary as JSON on stdout (log lines go to stderr)\n"
    "  --quiet (-q)                 only errors, questions and the summary\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n\n"
    "example:\n"
    "  tamrel-config install --service PROD1 --external-auth --mode sysdba \\\n"
    "      --default-tablespace USERS --temporary-tablespace TEMP\n"
    "  TAMREL_DBA_PASSWORD=... tamrel-config install --service ORA10G \\\n"
    "      --default-tablespace USERS --temporary-tablespace TEMP\n"
    "  TAMREL_DBA_PASSWORD=... tamrel-config install --service ORA10G --yes --plan \\\n"
    "      --default-tablespace USERS --temporary-tablespace TEMP\n"
    "  tamrel-config install --service PDB1 --default-tablespace TAMREL_DATA \\\n"
    "      --default-size 20M --temporary-tablespace TEMP\n\n"
    "exit codes: 0 installed (or unchanged with --if-needed, or planned with --plan, a declined\n"
    "            upgrade's empty plan included), 1 failed or upgrade declined (with --plan: the database\n"
    "            could not be planned), 2 usage error or refused input,\n"
    "            3 the catalog folder Config/ is missing or incomplete,\n"
    "            130/143/129 stopped by Ctrl-C, SIGTERM or SIGHUP\n";

const std::vector<OptionSpec> kSpecs = {{"service", true},
                                        {"user", true},
                                        {"external-auth", false},
                                        {"mode", true},
                                        {"default-tablespace", true},
                                        {"default-datafile", true},
                                        {"default-size", true},
                                        {"temporary-tablespace", true},
                                        {"temporary-datafile", true},
                                        {"temporary-size", true},
                                        {"yes", false},
                                        {"if-needed", false},
                                        {"plan", false},
                                        {"password-file", true},
                                        {"store-password", true},
                                        {"on-script-error", true},
                                        {"log-dir", true},
                                        {"json", false},
                                        {"quiet", false}};

struct InstallRequest {
    ConfigValues values;
    TablespaceChoice defaultChoice;
    TablespaceChoice temporaryChoice;
    ScriptErrorPolicy policy = ScriptErrorPolicy::Ask;
    bool yes = false;
    bool ifNeeded = false;
    bool plan = false;
    PasswordStorage storage = PasswordStorage::Scrambled;
};

// The forms that need no database: refused before anything is connected.
int CheckTablespaceOptions(const COptions& options, const char* kind, TablespaceChoice& choice) {
    std::string prefix = std::string("--") + kind + "-";
    choice.name = options.Value(prefix.substr(2) + "tablespace");
    choice.datafile = options.Value(prefix.substr(2) + "datafile");
    choice.size = options.Value(prefix.substr(2) + "size");
    if (choice.name.empty())
        return UsageError("install", prefix + "tablespace is required");
    if (!IsSimpleSqlName(choice.name))
        return UsageError("install", prefix + "tablespace '" + choice.name +
                                         "' is not a simple SQL name (a letter, then letters, digits, _, $ or #)");
    // A size alone is a new tablespace whose file the database names (Oracle-managed files).
    bool datafile = options.Has(prefix.substr(2) + "datafile"), size = options.Has(prefix.substr(2) + "size");
    if (datafile && !size)
        return UsageError("install", prefix + "datafile needs " + prefix + "size");
    if (datafile && (!IsDatafileName(choice.datafile) || !IsQuotableDatafilePath(choice.datafile)))
        return UsageError("install", prefix + "datafile must be an absolute path (C:\\... or /...) or an ASM name "
                                              "(+DISKGROUP[/...]) without quotes");
    if (size && !IsTablespaceSize(choice.size))
        return UsageError("install", prefix + "size must be a whole number, optionally followed by K, M, G or T");
    return kExitSuccess;
}

// --store-password, or where the service's entry keeps its password already; a keyring
// asked for must answer before anything is installed.
int ChoosePasswordStorage(const COptions& options, InstallRequest& request) {
    if (request.values.strUserName == db::kExternalUser) {
        if (options.Has("store-password"))
            return UsageError("install", "--external-auth stores no password: leave out --store-password");
        request.storage = PasswordStorage::External;
        return kExitSuccess;
    }
    const std::string wanted = options.Value("store-password");
    if (wanted == "keyring") {
        request.storage = PasswordStorage::Keyring;
    } else if (wanted == "scrambled") {
        request.storage = PasswordStorage::Scrambled;
    } else if (!wanted.empty() || options.Has("store-password")) {
        return UsageError("install", "--store-password takes scrambled or keyring");
    } else {
        // Quietly: a first installation has no list file yet.
        std::vector<ConfigEntry> entries = ReadConfigList();
        for (const ConfigEntry& listed : entries) {
            ConfigEntry existing = PlainConfigEntry(listed);
            if (installer::EqualsNoCase(ConfigFieldText(existing.szServiceName), request.values.strServiceName) &&
                EntryPasswordStorage(existing) == PasswordStorage::Keyring)
                request.storage = PasswordStorage::Keyring;
            std::fill(std::begin(existing.szPassword), std::end(existing.szPassword), '\0');
        }
    }
    if (std::string why; request.storage == PasswordStorage::Keyring && !request.plan && !KeyringAvailable(&why))
        return UsageError("install", "the password cannot be kept in the keyring: " + why +
                                         " (--store-password scrambled keeps it in the list file)");
    return kExitSuccess;
}

int ParseRequest(const COptions& options, InstallRequest& request) {
    if (!options.Positional().empty())
        return UsageError("install", "unexpected argument " + options.Positional()[0]);
    if (int rc = RequireOptions("install", options, {"service", "default-tablespace", "temporary-tablespace"}))
        return rc;
    request.values.strServiceName = options.Value("service");
    if (!ChooseAccount("install", options, request.values.strUserName, request.values.nAuthMode))
        return kExitUsage;
    if (!ParseScriptErrorPolicy(options.Value("on-script-error", "ask"), request.policy))
        return UsageError("install", "--on-script-error takes ask, skip or stop");
    request.temporaryChoice.temporary = true;
    if (int rc = CheckTablespaceOptions(options, "default", request.defaultChoice))
        return rc;
    if (int rc = CheckTablespaceOptions(options, "temporary", request.temporaryChoice))
        return rc;
    request.values.strDefaultTablespace = installer::ToUpper(request.defaultChoice.name);
    request.values.strTemporaryTablespace = installer::ToUpper(request.temporaryChoice.name);
    request.yes = options.Has("yes");
    request.ifNeeded = options.Has("if-needed");
    request.plan = options.Has("plan");
    if (int rc = ChoosePasswordStorage(options, request))
        return rc;
    // Values too long for the list file are refused before anything is installed.
    ConfigEntry entry{};
    if (!MakeConfigEntry(request.values, entry))
        return kExitUsage;
    return kExitSuccess;
}

// The upgrade question of the connection page: --yes, a terminal, or no. A plan notes it
// with its answer and asks nobody: on a terminal it goes on as if the answer were yes.
// Before an answer is given, the rows the upgrade loses are said (and logged).
bool ConfirmUpgrade(CCatalogInstaller& engine, CRunOutput& output, bool yes, InstallPlan* plan,
                    DatabaseResult& result) {
    if (!engine.CatalogOwnerExists())
        return true;
    std::string version;
    bool read = InstalledCatalogVersion(engine.DbaSession(), version);
    std::string question = TerminalText(UpgradeQuestionText(read, version));
    if (!plan) {
        const COCISession& session = *engine.DbaSession();
        const std::string label = CCatalogInstaller::VersionLabel(session.m_nMajorVersion, session.m_nMinorVersion,
                                                                  engine.ServerVersionLabel());
        result.droppedTables = ShowUpgradeLosses(engine.DbaSession(), label, output).tables;
    }
    if (plan) {
        const bool terminal = CConsole::Instance().Interactive();
        plan->questions.push_back({question, yes        ? "yes (--yes)"
                                             : terminal ? "asked on the terminal (planned as yes)"
                                                        : "no (not on a terminal; give --yes to upgrade)"});
        return yes || terminal;
    }
    if (yes) {
        output.Note("question: " + question);
        output.Note("answer: yes (--yes)");
        return true;
    }
    if (CConsole::Instance().Interactive()) {
        bool answer = false;
        output.Note("question: " + question);
        return AskTerminalYesNo("Upgrade?", answer) && answer;
    }
    output.Note("question: " + question);
    output.Note("answer: no (not on a terminal; give --yes to upgrade)");
    return false;
}

// The tablespace page's checks on the connected database; false after the message.
bool ValidateTablespace(COCISession* session, TablespaceChoice& choice, const char* kind) {
    CTablespacePlanner planner(session);
    if (!planner.FillTablespaceList(choice.temporary))
        return false;
    if (!planner.IsListedTablespace(choice.name) && choice.size.empty()) {
        ShowMessage("Tablespace '" + choice.name + "' cannot be used as the " + kind +
                        " tablespace: it does not exist, or it is not offered for it. Give --" + kind +
                        "-size (and --" + kind + "-datafile, unless the database names its files itself) to create it.",
                    MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return planner.ValidateChoice(choice);
}

// The entry saved in the list file; false after saying why in `reason`.
bool SaveEntry(const InstallRequest& request, CRunOutput& output, const char* what, std::string& reason) {
    ConfigEntry entry{};
    std::string saveError;
    bool saved =
        MakeConfigEntry(request.values, entry) && SaveConfigEntryWithPassword(entry, request.storage, &saveError);
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    if (saved && request.storage == PasswordStorage::Scrambled)
        output.Log("Note: the password is kept scrambled in " + HomePath(kConfigListFileName).string() +
                   ", which anyone who can read that file can undo; --external-auth (an Oracle wallet) or "
                   "--store-password keyring (a desktop keyring) keep it out of the file");
    if (!saved) {
        // The database has the catalog, but the list does not know it: not a success.
        reason = std::string(what) + " but the list file could not be saved: " +
                 (saveError.empty() ? std::string("the entry could not be stored") : saveError);
        output.Note("error: " + reason);
    }
    return saved;
}

// --if-needed: a current catalog is left alone, and a current one with findings is repaired
// in place (RepairConnected); true when that settled the database, with `rc` set. False when
// an installation is needed (another version, not installed, unreadable).
bool SettledWithoutInstall(CCliInstaller& engine, InstallRequest& request, CRunOutput& output,
                           CCliMessageService& messages, DatabaseResult& result,
                           const std::shared_ptr<InstallPlan>& plan, int& rc) {
    const ConfigValues& v = request.values;
    engine.SetTargets(v.strServiceName, request.defaultChoice.name, request.temporaryChoice.name);
    RepairRequest repair;
    repair.verify = {v.strDefaultTablespace, v.strTemporaryTablespace, nullptr};
    repair.plan = plan != nullptr;
    repair.tablespacesNeedInstallation = true;
    repair.planAnswers = &messages;
    RepairReport report;
    report.service = v.strServiceName;
    engine.SetPlanning(repair.plan);
    RepairConnected(engine, repair, report);
    engine.SetPlanning(false);
    switch (report.outcome) {
    case RepairOutcome::Refused:
    case RepairOutcome::Unreachable:
        output.Log("Catalog " + HealthWord(report.before.health) + " (" + report.before.reason + "); installing.");
        return false;
    case RepairOutcome::Current:
        output.Log("Catalog " + report.before.catalogVersion + " is current; nothing to do.");
        result.unchanged = true;
        if (plan) {
            result.plan = plan;
            rc = kExitSuccess;
        } else {
            rc = SaveEntry(request, output, "the catalog is current", result.reason) ? kExitSuccess : kExitFailed;
        }
        return true;
    default:
        break;
    }
    result.repaired = true;
    result.mended = report.mended;
    result.changed = report.Changed();
    if (report.outcome == RepairOutcome::Planned) {
        result.plan = report.plan;
        rc = kExitSuccess;
        return true;
    }
    if (!report.Succeeded()) {
        result.reason = report.reason;
        rc = kExitFailed;
        return true;
    }
    output.Log("Catalog " + report.before.catalogVersion + " repaired in place: " +
               std::to_string(report.mended.size()) + " finding(s) mended; it verifies current.");
    rc = SaveEntry(request, output, "the catalog was repaired", result.reason) ? kExitSuccess : kExitFailed;
    return true;
}

// --plan: Install as a plan; the result holds it and nothing is saved.
int PlanWith(CCliInstaller& engine, std::shared_ptr<InstallPlan> plan, CCliMessageService& messages,
             DatabaseResult& result) {
    engine.SetPlanning(true);
    const bool made = PlanInstall(engine, &messages, *plan);
    engine.SetPlanning(false);
    result.plan = plan;
    return made ? kExitSuccess : kExitFailed;
}

int InstallWith(CCliInstaller& engine, InstallRequest& request, CRunOutput& output, CCliMessageService& messages,
                DatabaseResult& result) {
    std::string& reason = result.reason;
    const ConfigValues& v = request.values;
    if (!ConnectDba(engine, v.strUserName, v.strPassword, v.strServiceName, v.nAuthMode))
        return kExitFailed;
    engine.NoteVersionBefore();
    auto plan = request.plan ? std::make_shared<InstallPlan>() : nullptr;
    if (plan)
        plan->service = v.strServiceName;
    if (int rc = 0; request.ifNeeded && SettledWithoutInstall(engine, request, output, messages, result, plan, rc))
        return rc;
    if (!ConfirmUpgrade(engine, output, request.yes, plan.get(), result)) {
        result.droppedTables.clear(); // nothing is lost
        if (plan)                     // the plan of a declined upgrade: nothing would be sent
            return result.plan = plan, kExitSuccess;
        reason = "the upgrade of the existing catalog was declined";
        return kExitFailed;
    }
    if (!ValidateTablespace(engine.DbaSession(), request.defaultChoice, "default") ||
        !ValidateTablespace(engine.DbaSession(), request.temporaryChoice, "temporary"))
        return kExitUsage;
    engine.SetTablespaceChoices(request.defaultChoice, request.temporaryChoice);
    engine.SetTargets(v.strServiceName, request.defaultChoice.name, request.temporaryChoice.name);
    if (Interrupted())
        engine.RequestAbort();
    if (plan)
        return PlanWith(engine, plan, messages, result);
    engine.ResetSucceeded();
    engine.SetRunning(true);
    result.changed = true;
    bool installed = engine.Install();
    engine.SetRunning(false);
    if (engine.RunSucceeded())
        output.Log(LoadStr(str::kFinishedSuccessfully));
    if (!installed)
        return kExitFailed;
    return SaveEntry(request, output, "the catalog was installed", reason) ? kExitSuccess : kExitFailed;
}

// The installation with its result's details: timing, step, server error, versions.
int RunInstall(InstallRequest& request, CRunOutput& output, CCliMessageService& messages, DatabaseResult& result) {
    CRunTimer timer(result);
    CCliInstaller engine(output);
    CAbortRegistration abortRegistration(engine.AbortFlag());
    const int rc = InstallWith(engine, request, output, messages, result);
    result.succeeded = rc == kExitSuccess;
    timer.Finish(engine, messages);
    if (result.unchanged)
        result.versionAfter = result.versionBefore;
    return rc;
}

} // namespace

int CmdInstall(const Args& args) {
    COptions options;
    if (!options.Parse("install", args, kSpecs))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    InstallRequest request;
    if (int rc = ParseRequest(options, request))
        return rc;
    if (!ConfigFolderComplete("install"))
        return kExitNothingDone;
    if (!ObtainAccountPassword("install", options, request.values.strUserName, request.values.strPassword))
        return kExitUsage;
    if (request.values.strPassword.empty() && request.values.strUserName != db::kExternalUser)
        return UsageError("install", LoadStr(str::kInputPassword));
    ConfigEntry entry{};
    if (!MakeConfigEntry(request.values, entry))
        return kExitUsage;

    bool json = options.Has("json");
    CConsole::Instance().SetJsonMode(json);
    SetQuiet(options.Has("quiet"));
    CRunOutput output(request.values.strServiceName, false, options.Value("log-dir"));
    if (!output.LogOpened())
        return UsageError("install", output.LogError());
    output.AddSecret(request.values.strPassword);
    CCliMessageService messages(output, request.policy);
    messages.SetAccount(request.values.strUserName, request.values.strServiceName);
    CScopedThreadMessageService scope(&messages);
    InstallInterruptHandler();
    DatabaseResult result;
    result.service = request.values.strServiceName;
    if (const std::string note = BuiltInOwnerPasswordNote(); !note.empty()) {
        output.Note("warning: " + note);
        result.warnings.push_back(note);
    }
    int rc = RunInstall(request, output, messages, result);
    WipeString(request.values.strPassword);
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    if (rc == kExitUsage)
        return rc;
    if (result.plan && !json)
        PrintPlan(*result.plan, result.succeeded);
    PrintSummary({result}, json);
    return InterruptedExitCode(rc);
}

} // namespace tamrel::cli
