#include "cli/BatchRunner.h"

#include "cli/CliInstaller.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/ListRunner.h"
#include "cli/RunOutput.h"
#include "installer/CatalogRepairJob.h"
#include "installer/CatalogVerify.h"
#include "installer/InstallPlan.h"

namespace tamrel::cli {
namespace {

// --if-needed: repairs the stored entry on a connection of its own first (RepairStoredEntry):
// a current catalog is left alone, a current one with findings mended in place. True when
// that settled it; anything else (another version, unreachable) goes on to the installation,
// which reports its own errors.
bool SettledWithoutInstall(CCliInstaller& engine, DatabaseResult& result, CRunOutput& output,
                           CCliMessageService& messages, bool plan) {
    RepairRequest request;
    request.plan = plan;
    request.tablespacesNeedInstallation = true;
    request.planAnswers = &messages;
    RepairReport report;
    engine.SetPlanning(plan);
    RepairStoredEntry(engine, result.service, request, report);
    engine.SetPlanning(false);
    switch (report.outcome) {
    case RepairOutcome::Refused:
    case RepairOutcome::Unreachable:
        output.Log(result.service + " : catalog " + HealthWord(report.before.health) + " (" +
                   (report.before.reason.empty() ? report.reason : report.before.reason) + ").");
        return false;
    case RepairOutcome::Current:
        output.Log(result.service + " : catalog " + report.before.catalogVersion + " is current; unchanged.");
        output.Log("");
        result.succeeded = result.unchanged = true;
        result.versionAfter = report.before.catalogVersion;
        if (plan) { // a current catalog's plan: nothing to send, as install --plan says
            auto empty = std::make_shared<InstallPlan>();
            empty->service = result.service;
            result.plan = empty;
        }
        return true;
    default:
        break;
    }
    result.repaired = true;
    result.mended = report.mended;
    result.changed = report.Changed();
    result.succeeded = report.Succeeded();
    result.versionAfter = report.before.catalogVersion;
    if (report.plan)
        result.plan = report.plan;
    else if (result.succeeded)
        output.Log(result.service + " : catalog " + report.before.catalogVersion + " repaired in place (" +
                   std::to_string(report.mended.size()) + " finding(s) mended).");
    if (!result.succeeded)
        result.reason = report.reason;
    output.Log("");
    return true;
}

void RunEntry(DatabaseResult& result, const BatchOptions& options, bool prefix) {
    CRunTimer timer(result);
    CRunOutput output(result.service, prefix, options.logDir);
    if (!output.LogOpened())
        CConsole::Instance().Err("warning: " + output.LogError());
    CCliMessageService messages(output, options.policy);
    CScopedThreadMessageService scope(&messages);
    CCliInstaller engine(output);
    CAbortRegistration abortRegistration(engine.AbortFlag());
    if (options.ifNeeded && SettledWithoutInstall(engine, result, output, messages, options.plan)) {
        const std::string version = result.versionAfter;
        timer.Finish(engine, messages);
        result.versionBefore = result.versionAfter = version;
        return;
    }
    if (options.plan) {
        auto plan = std::make_shared<InstallPlan>();
        engine.SetPlanning(true);
        result.succeeded = PlanStoredEntry(engine, result.service, &messages, *plan);
        timer.Finish(engine, messages);
        // A database never reached has no plan at all (as with install), rather than an
        // empty one that would read as "nothing to do".
        if (result.succeeded || (result.step != "list entry" && result.step != "connect"))
            result.plan = plan;
        return;
    }
    result.succeeded = engine.RunStoredEntry(result.service);
    result.droppedTables = engine.DroppedTables();
    timer.Finish(engine, messages);
    // Past the entry and the connection, the installation ran.
    result.changed = result.succeeded || (result.step != "list entry" && result.step != "connect");
}

} // namespace

std::vector<DatabaseResult> RunBatch(const std::vector<std::string>& services, const BatchOptions& options) {
    std::vector<DatabaseResult> results(services.size());
    for (size_t i = 0; i < services.size(); ++i)
        results[i].service = services[i];
    // Log lines carry the service's name when several databases actually run at once.
    const bool prefix = options.jobs > 1 && services.size() > 1;
    // After Ctrl-C nothing new starts; the rest count as failed.
    RunOverList(
        services.size(), options.jobs, [&](size_t i) { RunEntry(results[i], options, prefix); },
        [&](size_t i) { results[i].reason = "not started: interrupted"; });
    return results;
}

} // namespace tamrel::cli
