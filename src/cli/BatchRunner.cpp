#include "cli/BatchRunner.h"

#include "cli/CliInstaller.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/ListRunner.h"
#include "cli/RunOutput.h"

namespace tamrel::cli {
namespace {

void RunEntry(DatabaseResult& result, const BatchOptions& options, bool prefix) {
    CRunTimer timer(result);
    CRunOutput output(result.service, prefix, options.logDir);
    if (!output.LogOpened())
        CConsole::Instance().Err("warning: " + output.LogError());
    CCliMessageService messages(output, options.policy);
    CScopedThreadMessageService scope(&messages);
    CCliInstaller engine(output);
    CAbortRegistration abortRegistration(engine.AbortFlag());
    result.succeeded = engine.RunStoredEntry(result.service);
    timer.Finish(engine, messages);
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
