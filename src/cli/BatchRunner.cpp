#include "cli/BatchRunner.h"

#include "cli/CliInstaller.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/RunOutput.h"

#include <algorithm>
#include <atomic>
#include <thread>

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
    int jobs = std::clamp(options.jobs, 1, static_cast<int>(std::max<size_t>(services.size(), 1)));
    bool prefix = jobs > 1;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < services.size(); i = next++) {
            // After Ctrl-C nothing new starts; the rest count as failed.
            if (Interrupted()) {
                results[i].reason = "not started: interrupted";
                continue;
            }
            RunEntry(results[i], options, prefix);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    return results;
}

} // namespace tamrel::cli
