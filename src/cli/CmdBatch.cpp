// tamrel-config batch: upgrades the catalog in the configured databases.
#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "cli/ListRunner.h"
#include "cli/PlanOutput.h"
#include "cli/RunContext.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "db/DbDriver.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config batch [SERVICE...] [--jobs N] [--plan] [options]\n\n"
    "Installs or upgrades the catalog in every database of the list file (or in the named\n"
    "ones), with the account, authentication mode and tablespaces stored for each. Results\n"
    "come in list order; a service listed twice runs once. An upgrade drops and creates\n"
    "again every catalog table except the option tables, so their rows are lost\n"
    "(tamrel-config check shows which tables and how many rows).\n\n"
    "  --jobs N (-j N)              run up to N databases at once (1-64, default 1)\n"
    "  --if-needed                  leave a database whose catalog verifies as current\n"
    "                               alone (\"Unchanged\", \"changed\": false in JSON) and repair\n"
    "                               a current version with findings in place, losing no row\n"
    "                               (\"Repaired\", \"changed\": true, \"mended\": [...]); other\n"
    "                               states install. What cron and automation should use\n"
    "  --plan                       change nothing: for each database, the exact statements its\n"
    "                               installation would send now, numbered, with the session's\n"
    "                               user and passwords as ********; only queries reach the\n"
    "                               servers. With --json each result holds \"plan\":\n"
    "                               {\"service\",\"statements\":[{\"user\",\"sql\"}],\"questions\"}\n"
    "  --on-script-error ask|skip|stop\n"
    "                               a failing table script statement: ask (on a terminal;\n"
    "                               stop otherwise), skip the rest of that script, or stop\n"
    "  --log-dir DIR                one log file per database, DIR/SERVICE.log\n"
    "  --json                       the summary as JSON on stdout (log lines go to stderr)\n"
    "  --quiet (-q)                 only errors, questions and the summary\n\n"
    "With TAMREL_DRIVER unset and no Oracle client found, batch refuses to run (exit 3):\n"
    "the list names real databases. TAMREL_DRIVER=sandbox runs it on the sandbox.\n\n"
    "Ctrl-C, SIGTERM or SIGHUP stops the running installations at their next check point\n"
    "and starts no further database; those not done count as failed, the summary is\n"
    "printed and the exit code is 128 + the signal's number. A second one ends the\n"
    "program at once.\n\n"
    "examples:\n"
    "  tamrel-config batch --jobs 4 --log-dir /var/log/tamrel\n"
    "  tamrel-config batch ORA10G ORA19C --json\n"
    "  tamrel-config batch ORA10G ORA19C --plan\n\n"
    "exit codes: 0 every database succeeded (or was unchanged, or planned with --plan), 1 at least one\n"
    "            failed (could not be planned) or the list file cannot be read, 2 usage error,\n"
    "            3 no list file, an empty list, an unknown service or an incomplete Config/,\n"
    "            130/143/129 stopped by Ctrl-C, SIGTERM or SIGHUP\n";

} // namespace

int CmdBatch(const Args& args) {
    COptions options;
    if (!options.Parse("batch", args,
                       {{"jobs", true},
                        {"on-script-error", true},
                        {"log-dir", true},
                        {"json", false},
                        {"quiet", false},
                        {"if-needed", false},
                        {"plan", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    BatchOptions batch;
    if (options.Has("jobs") && !ParseJobs(options.Value("jobs"), batch.jobs))
        return UsageError("batch", "--jobs takes a number from 1 to 64");
    if (!ParseScriptErrorPolicy(options.Value("on-script-error", "ask"), batch.policy))
        return UsageError("batch", "--on-script-error takes ask, skip or stop");
    batch.logDir = options.Value("log-dir");
    batch.ifNeeded = options.Has("if-needed");
    batch.plan = options.Has("plan");
    if (std::string error; options.Has("log-dir") && !CRunOutput::CheckLogDir(batch.logDir, error))
        return UsageError("batch", error);
    CConsole::Instance().SetJsonMode(options.Has("json"));
    SetQuiet(options.Has("quiet"));
    // The stored list names real databases: a sandbox nobody asked for must not "upgrade" them.
    if (std::string notice = db::SandboxByDefaultNotice(); !notice.empty())
        return CommandError("batch", "refused: " + notice, kExitNothingDone);
    std::vector<std::string> services;
    if (int rc = ReadListedServices("batch", options.Positional(), services))
        return rc;
    if (!ConfigFolderComplete("batch"))
        return kExitNothingDone;
    InstallInterruptHandler();
    const std::string ownerNote = BuiltInOwnerPasswordNote();
    if (!ownerNote.empty())
        std::fprintf(stderr, "warning: %s\n", ownerNote.c_str());
    std::vector<DatabaseResult> results = RunBatch(services, batch);
    if (!ownerNote.empty())
        for (auto& result : results)
            result.warnings.push_back(ownerNote);
    if (!options.Has("json"))
        for (const auto& result : results)
            if (result.plan)
                PrintPlan(*result.plan, result.succeeded);
    return InterruptedExitCode(PrintSummary(results, options.Has("json")));
}

} // namespace tamrel::cli
