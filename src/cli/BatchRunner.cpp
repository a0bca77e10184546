#include "cli/BatchRunner.h"

#include "cli/CliInstaller.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "installer/ConnectionCheck.h"
#include "res/StringTable.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace tamrel::cli {
namespace {

// Opens the entry's DBA session into the engine; false after the message.
bool ConnectEntry(CCliInstaller& engine, CRunOutput& output, const ConfigEntry& entry) {
    output.Log("Connecting ......");
    std::string error;
    engine.m_pDbaSession =
        engine.OpenSession(error, ConfigFieldText(entry.szUserName), ConfigFieldText(entry.szPassword),
                           ConfigFieldText(entry.szServiceName), ConnectModeFromAuthMode(entry.nAuthMode));
    if (engine.m_pDbaSession)
        output.Log("Connected");
    output.Log("");
    if (!engine.m_pDbaSession) {
        ShowMessage(LoadStr(21538) + "\n\n" + error);
        return false;
    }
    if (!CheckServerRelease(*engine.m_pDbaSession))
        return false;
    engine.m_bConnected = true;
    return true;
}

bool RunEntry(const std::string& service, const BatchOptions& options, bool prefix) {
    CRunOutput output(service, prefix, options.logDir);
    if (!output.LogOpened())
        CConsole::Instance().Err("warning: " + output.LogError());
    CCliMessageService messages(output, options.policy);
    CScopedThreadMessageService scope(&messages);
    CCliInstaller engine(output);
    output.Log(service + " : start installation.");
    engine.m_bSucceeded = false;
    engine.m_bRunning = true;
    engine.m_bAbort = false;
    CAbortRegistration abortRegistration(engine.m_bAbort);

    ConfigEntry entry{};
    if (!ReadConfigEntry(service, entry))
        return false;
    output.AddSecret(ConfigFieldText(entry.szPassword));
    if (!ConnectEntry(engine, output, entry) || Interrupted())
        return false;
    engine.m_strDefaultTablespace = ConfigFieldText(entry.szDefaultTablespace);
    engine.m_strTemporaryTablespace = ConfigFieldText(entry.szTemporaryTablespace);
    engine.m_strServiceName = ConfigFieldText(entry.szServiceName);
    engine.Install();
    engine.m_bRunning = false;
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    if (!engine.m_bSucceeded)
        return false;
    output.Log(LoadStr(21505));
    output.Log("");
    return true;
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
            results[i].succeeded = RunEntry(services[i], options, prefix);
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
