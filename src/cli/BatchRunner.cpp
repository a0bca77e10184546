#include "cli/BatchRunner.h"

#include "cli/CliInstaller.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/ListRunner.h"
#include "cli/RunOutput.h"
#include "installer/CatalogVerify.h"
#include "installer/InstallPlan.h"

namespace tamrel::cli {
namespace {

// --if-needed: verifies the stored entry on a connection of its own first. Anything but
// current (unreachable included) goes on to the installation, which reports its own errors.
bool CatalogCurrent(DatabaseResult& result, CRunOutput& output) {
    VerifyReport report;
    VerifyStoredEntry(result.service, report);
    if (report.health != CatalogHealth::Current) {
        output.Log(result.service + " : catalog " + HealthWord(report.health) + " (" + report.reason + ").");
        return false;
    }
    output.Log(result.service + " : catalog " + report.catalogVersion + " is current; unchanged.");
    output.Log("");
    result.succeeded = result.unchanged = true;
    result.versionAfter = report.catalogVersion;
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
    if (options.ifNeeded && CatalogCurrent(result, output)) {
        const std::string version = result.versionAfter;
        timer.Finish(engine, messages);
        result.versionBefore = result.versionAfter = version;
        if (options.plan) { // a current catalog's plan: nothing to send, as install --plan says
            auto plan = std::make_shared<InstallPlan>();
            plan->service = result.service;
            result.plan = plan;
        }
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
