// tamrel-config uninstall: removes the catalog from one database.
#include "cli/CliMessageService.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/JsonReport.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogUninstall.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config uninstall --service S [--user U | --external-auth] [--mode default|sysdba]\n"
    "         [--password-file F] [--plan] [--yes] [--force] [--drop-tablespaces] [--keep-entry]\n"
    "         [--json]\n\n"
    "Removes what an installation made in one database: the user TAMREL with its objects\n"
    "(DROP USER TAMREL CASCADE), the role TAMREL_MONITORING_ROLE and the SYS.T... views of the\n"
    "release's list. Only what exists is dropped. Grants to PUBLIC on SYS packages stay (other\n"
    "applications may rely on them) and are listed. The statements are printed before they\n"
    "are sent; on a terminal the removal asks first. On success the service's entries leave\n"
    "the list file.\n\n"
    "A user TAMREL without the catalog's version table, objects in its schema that the catalog\n"
    "does not make, and option tables holding rows are listed (tables with their row counts);\n"
    "the removal then needs --force as well.\n\n"
    "  --service S         net service name; (LOCAL) for the local default database\n"
    "  --user U            administrator account (default SYS)\n"
    "  --external-auth     connect as /@S: the Oracle client's wallet names the account and\n"
    "                      holds its password; none is asked for (not with --user or\n"
    "                      --password-file)\n"
    "  --mode M            default or sysdba; without it, sysdba for SYS (9i and later accept\n"
    "                      SYS only so) and default for any other account\n"
    "  --password-file F   read the password from the first line of F\n"
    "  --plan              print the statements a removal would send; only queries are sent\n"
    "  --yes (-y)          remove without asking (needed when not run on a terminal)\n"
    "  --force             remove even what the list above names: it is dropped with TAMREL\n"
    "  --drop-tablespaces  also drop TAMREL's default and temporary tablespace, each only when\n"
    "                      no other owner has segments in it, no other user is assigned to it,\n"
    "                      and it is neither SYSTEM, SYSAUX nor a default of the database;\n"
    "                      with its data files from 9i on (older servers keep the files)\n"
    "  --keep-entry        keep the service's entries in the list file\n"
    "  --json              the result as one JSON object\n\n"
    "The password comes from --password-file, TAMREL_DBA_PASSWORD, or a prompt on a terminal.\n"
    "The root of a container database is refused before anything is changed.\n\n"
    "example:\n"
    "  tamrel-config uninstall --service ORA10G --password-file ~/.tamrel-sys --plan\n"
    "  tamrel-config uninstall --service ORA10G --password-file ~/.tamrel-sys --yes\n\n"
    "exit codes: 0 removed, nothing to remove, or the plan printed; 1 a statement failed (what\n"
    "            was removed before it is said), the removal was declined or needs --force, the\n"
    "            database was refused or the list file could not be updated; 2 usage error (also no --yes\n"
    "            and no terminal); 3 could not connect, or the catalog folder Config/ is missing\n";

const std::vector<OptionSpec> kSpecs = {{"service", true},        {"user", true},          {"mode", true},
                                        {"external-auth", false}, {"password-file", true}, {"plan", false},
                                        {"yes", false},           {"force", false},        {"drop-tablespaces", false},
                                        {"keep-entry", false},    {"json", false}};

struct Request {
    std::string service;
    std::string user;
    int authMode = 0;
    bool plan = false;
    bool yes = false;
    bool force = false;
    bool dropTablespaces = false;
    bool keepEntry = false;
    bool json = false;
};

// What happened, for the closing lines and the JSON object.
struct Outcome {
    UninstallRun run;
    bool failed = false;
    bool declined = false;
    std::string forceReason; // refused: what --force would drop
    bool entryRemoved = false;
    std::string listError;
};

int ParseRequest(const COptions& options, Request& request) {
    if (!options.Positional().empty())
        return UsageError("uninstall", "unexpected argument " + options.Positional()[0]);
    if (!options.Has("service"))
        return UsageError("uninstall", "--service is required");
    request.service = options.Value("service");
    if (!ChooseAccount("uninstall", options, request.user, request.authMode))
        return kExitUsage;
    request.plan = options.Has("plan");
    request.yes = options.Has("yes");
    request.force = options.Has("force");
    request.dropTablespaces = options.Has("drop-tablespaces");
    request.keepEntry = options.Has("keep-entry");
    request.json = options.Has("json");
    // Refused before anything connects: without a terminal nobody could answer the question.
    if (!request.plan && !request.yes && !CConsole::Instance().Interactive())
        return UsageError("uninstall", "not on a terminal: give --yes to remove without asking (or --plan to "
                                       "see the statements)");
    return kExitSuccess;
}

std::string ObjectLine(const SchemaObjectInfo& object) {
    std::string line = object.type + " TAMREL." + object.name;
    if (object.type == "TABLE")
        line += object.rows < 0 ? " (rows not counted)"
                                : " (" + std::to_string(object.rows) + (object.rows == 1 ? " row)" : " rows)");
    return line;
}

Json ObjectsJson(const std::vector<SchemaObjectInfo>& objects) {
    Json out = Json::array();
    for (const auto& object : objects)
        out.push_back({{"type", object.type},
                       {"name", object.name},
                       {"rows", object.type == "TABLE" && object.rows >= 0 ? Json(object.rows) : Json(nullptr)}});
    return out;
}

void PrintPlan(const Request& request, const UninstallPlan& plan) {
    if (plan.NothingToRemove()) {
        std::printf("Nothing to remove on %s: no user TAMREL, no role TAMREL_MONITORING_ROLE and none of the "
                    "SYS.T views of release %s.\n",
                    request.service.c_str(), plan.label.c_str());
    } else {
        std::printf("Statements for %s (release %s):\n", request.service.c_str(), plan.label.c_str());
        for (const auto& statement : plan.statements)
            std::printf("  %s;\n", statement.sql.c_str());
    }
    if (plan.ownerExists && !plan.tablespacesConsidered) {
        std::string names = plan.defaultTablespace;
        if (!plan.temporaryTablespace.empty() && plan.temporaryTablespace != plan.defaultTablespace)
            names += (names.empty() ? "" : ", ") + plan.temporaryTablespace;
        std::printf("Tablespaces kept: %s (--drop-tablespaces drops those only TAMREL uses)\n", names.c_str());
    }
    for (const auto& kept : plan.keptTablespaces)
        std::printf("Tablespace kept: %s: %s\n", kept.name.c_str(), kept.reason.c_str());
    if (!plan.catalogFound && plan.ownerExists)
        std::printf("The user TAMREL has no table TAMREL_CATALOG_VERSION: it may not be a Tamrel catalog.\n");
    if (!plan.foreignObjects.empty()) {
        std::printf("Objects of TAMREL that the catalog does not make (dropped with the user):\n");
        for (const auto& object : plan.foreignObjects)
            std::printf("  %s\n", ObjectLine(object).c_str());
    }
    if (!plan.optionRows.empty()) {
        std::printf("Option tables holding rows (dropped with the user):\n");
        for (const auto& object : plan.optionRows)
            std::printf("  %s\n", ObjectLine(object).c_str());
    }
    for (const auto& file : plan.datafilesLeft)
        std::printf("Data file left on the server: %s\n", file.c_str());
    if (!plan.publicGrants.empty()) {
        std::printf("Grants to PUBLIC that stay (other applications may rely on them):\n");
        for (const auto& grant : plan.publicGrants)
            std::printf("  GRANT %s TO PUBLIC\n", grant.c_str());
    }
}

// The service's entries leave the list file; nothing to do when it has none.
bool RemoveListEntries(const std::string& service, Outcome& outcome) {
    std::vector<ConfigEntry> entries;
    if (!ReadConfigList(entries, &outcome.listError))
        return false;
    bool listed = std::any_of(entries.begin(), entries.end(), [&](const ConfigEntry& e) {
        return installer::EqualsNoCase(ConfigFieldText(e.szServiceName), service);
    });
    if (!listed)
        return true;
    if (!RemoveConfigEntries(service, &outcome.listError))
        return false;
    outcome.entryRemoved = true;
    return true;
}

void PrintOutcome(const Request& request, const UninstallPlan& plan, const Outcome& outcome) {
    if (!outcome.forceReason.empty()) {
        std::fprintf(stderr,
                     "error: nothing removed: %s.\n"
                     "hint: look at the objects listed above; --force drops them with the user TAMREL\n",
                     outcome.forceReason.c_str());
        return;
    }
    if (outcome.declined) {
        std::printf("Declined: nothing removed.\n");
        return;
    }
    for (const auto& what : outcome.run.removed)
        std::printf("Removed %s\n", what.c_str());
    for (const auto& kept : outcome.run.keptAtRun)
        std::printf("Tablespace kept: %s: %s\n", kept.name.c_str(), kept.reason.c_str());
    if (outcome.failed) {
        const std::size_t done = outcome.run.done;
        std::printf(done == 0 ? "Nothing was removed.\n" : "Removed before the failure: %zu of %zu.\n", done,
                    plan.statements.size());
        for (std::size_t i = done; i < plan.statements.size(); ++i)
            std::printf("Not removed: %s\n", plan.statements[i].what.c_str());
        return;
    }
    if (!outcome.listError.empty())
        std::fprintf(stderr, "error: the list file could not be updated: %s\n", outcome.listError.c_str());
    else if (outcome.entryRemoved)
        std::printf("%s: removed from the list file\n", request.service.c_str());
    else if (request.keepEntry)
        std::printf("%s: kept in the list file (--keep-entry)\n", request.service.c_str());
}

Json PlanJson(const Request& request, const UninstallPlan& plan, const Outcome& outcome, int exitCode) {
    Json statements = Json::array(), kept = Json::array();
    for (const auto& statement : plan.statements)
        statements.push_back({{"sql", statement.sql}, {"what", statement.what}});
    for (const auto& k : plan.keptTablespaces)
        kept.push_back({{"name", k.name}, {"reason", k.reason}});
    for (const auto& k : outcome.run.keptAtRun)
        kept.push_back({{"name", k.name}, {"reason", k.reason}});
    Json out{{"service", request.service},
             {"label", plan.label},
             {"plan", request.plan},
             {"nothingToRemove", plan.NothingToRemove()},
             {"statements", statements},
             {"removed", outcome.run.removed},
             {"tablespacesKept", kept},
             {"datafilesLeft", plan.datafilesLeft},
             {"publicGrantsKept", plan.publicGrants},
             {"catalogFound", plan.catalogFound || !plan.ownerExists},
             {"foreignObjects", ObjectsJson(plan.foreignObjects)},
             {"optionTablesWithRows", ObjectsJson(plan.optionRows)},
             {"forceNeeded", plan.NeedsForce()},
             {"declined", outcome.declined},
             {"listEntryRemoved", outcome.entryRemoved},
             {"exitCode", exitCode}};
    return out;
}

int Finish(const Request& request, const UninstallPlan& plan, Outcome& outcome, const CCliMessageService& messages) {
    int exitCode = kExitSuccess;
    if (outcome.failed || outcome.declined || !outcome.forceReason.empty() || !outcome.listError.empty())
        exitCode = kExitFailed;
    if (!request.json) {
        PrintOutcome(request, plan, outcome);
        return exitCode;
    }
    Json out = PlanJson(request, plan, outcome, exitCode);
    if (outcome.failed) {
        const std::string server = messages.LastServerError();
        const int code = OraCodeOf(server);
        const std::string stopped = "the removal stopped after " + std::to_string(outcome.run.done) + " of " +
                                    std::to_string(plan.statements.size()) + " statements";
        out["error"] = {{"message", server.empty() ? stopped : stopped + ": " + server},
                        {"oraCode", code ? Json(code) : Json(nullptr)}};
    } else if (!outcome.forceReason.empty()) {
        out["error"] = {{"message", "nothing removed: " + outcome.forceReason + " (--force drops it with the user)"},
                        {"oraCode", nullptr}};
    } else if (!outcome.listError.empty()) {
        out["error"] = {{"message", "the list file could not be updated: " + outcome.listError}, {"oraCode", nullptr}};
    }
    PrintJsonObject(out);
    return exitCode;
}

bool Confirm(const Request& request, const UninstallPlan& plan) {
    if (request.yes)
        return true;
    bool answer = false;
    const std::string with = plan.NeedsForce() ? ", with the objects and rows listed above" : "";
    return AskTerminalYesNo("Remove the catalog from " + request.service + with + "?", answer) && answer;
}

} // namespace

int CmdUninstall(const Args& args) {
    COptions options;
    if (!options.Parse("uninstall", args, kSpecs))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    Request request;
    if (int rc = ParseRequest(options, request))
        return rc;
    if (!ConfigFolderComplete("uninstall"))
        return kExitNothingDone;
    std::string password;
    if (!ObtainAccountPassword("uninstall", options, request.user, password))
        return kExitUsage;

    CConsole::Instance().SetJsonMode(request.json);
    CRunOutput output(request.service, false, {});
    output.AddSecret(password);
    CCliMessageService messages(output, ScriptErrorPolicy::Stop);
    messages.SetAccount(request.user, request.service);
    CScopedThreadMessageService scope(&messages);
    CCatalogInstaller engine;
    if (!ConnectDba(engine, request.user, password, request.service, request.authMode))
        // A session that opened was refused (a container's root, a release too old).
        return engine.DbaSession() ? kExitFailed : kExitNothingDone;
    std::fill(password.begin(), password.end(), '\0');
    COCISession* session = engine.DbaSession();
    const std::string label = CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, "");
    UninstallPlan plan;
    if (!PlanUninstall(session, label, session->m_nMajorVersion, request.dropTablespaces, plan))
        return kExitFailed;
    if (!request.json)
        PrintPlan(request, plan);
    Outcome outcome;
    if (request.plan) {
        if (plan.NeedsForce() && !request.json)
            std::printf("A removal needs --force: %s.\n", UninstallForceReason(plan).c_str());
        return Finish(request, plan, outcome, messages);
    }
    if (plan.NeedsForce() && !request.force) {
        outcome.forceReason = UninstallForceReason(plan);
        return Finish(request, plan, outcome, messages);
    }
    if (!plan.NothingToRemove() && !Confirm(request, plan)) {
        outcome.declined = true;
        return Finish(request, plan, outcome, messages);
    }
    outcome.failed = !RunUninstall(session, plan, outcome.run);
    if (!outcome.failed && !request.keepEntry)
        RemoveListEntries(request.service, outcome);
    return Finish(request, plan, outcome, messages);
}

} // namespace tamrel::cli
