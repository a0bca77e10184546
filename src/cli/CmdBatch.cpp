// tamrel-config batch: upgrades the catalog in the configured databases.
#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "config/ConfigList.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp = "usage: tamrel-config batch [SERVICE...] [--jobs N] [options]\n\n"
                          "Installs or upgrades the catalog in every database of the list file (or in the named\n"
                          "ones), with the account, authentication mode and tablespaces stored for each. Results\n"
                          "come in list order; a service listed twice runs once.\n\n"
                          "  --jobs N                     run up to N databases at once (1-64, default 1)\n"
                          "  --on-script-error ask|skip|stop\n"
                          "                               a failing table script statement: ask (on a terminal;\n"
                          "                               stop otherwise), skip the rest of that script, or stop\n"
                          "  --log-dir DIR                one log file per database, DIR/SERVICE.log\n"
                          "  --json                       the summary as JSON on stdout (log lines go to stderr)\n\n"
                          "Ctrl-C stops the running installations at their next check point; databases not yet\n"
                          "done count as failed. A second Ctrl-C ends the program at once.\n\n"
                          "exit codes: 0 every database succeeded, 1 at least one failed, 2 usage error,\n"
                          "            3 no list file, an empty list or an unknown service\n";

bool ParseJobs(const std::string& text, int& jobs) {
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    jobs = std::stoi(text);
    return jobs >= 1 && jobs <= 64;
}

// The services to run, in list order, each once; false after naming an unknown one.
bool SelectServices(const std::vector<std::string>& named, std::vector<std::string>& services) {
    std::vector<std::string> listed;
    for (const ConfigEntry& e : ReadConfigList()) {
        std::string name = ConfigFieldText(e.szServiceName);
        bool seen = std::any_of(listed.begin(), listed.end(),
                                [&](const std::string& s) { return installer::EqualsNoCase(s, name); });
        if (!seen)
            listed.push_back(name);
    }
    for (const auto& name : named)
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const std::string& s) { return installer::EqualsNoCase(s, name); })) {
            std::fprintf(stderr, "tamrel-config batch: %s is not in the list; nothing done\n", name.c_str());
            return false;
        }
    for (const auto& name : listed)
        if (named.empty() || std::any_of(named.begin(), named.end(),
                                         [&](const std::string& s) { return installer::EqualsNoCase(s, name); }))
            services.push_back(name);
    if (services.empty())
        std::fprintf(stderr, "tamrel-config batch: the list is empty; nothing done\n");
    return !services.empty();
}

} // namespace

int CmdBatch(const Args& args) {
    COptions options;
    if (!options.Parse("batch", args, {{"jobs", true}, {"on-script-error", true}, {"log-dir", true}, {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    BatchOptions batch;
    if (options.Has("jobs") && !ParseJobs(options.Value("jobs"), batch.jobs))
        return UsageError("batch", "--jobs takes a number from 1 to 64");
    if (!ParseScriptErrorPolicy(options.Value("on-script-error", "ask"), batch.policy))
        return UsageError("batch", "--on-script-error takes ask, skip or stop");
    batch.logDir = options.Value("log-dir");
    CConsole::Instance().SetJsonMode(options.Has("json"));
    if (!ListFileExists()) {
        std::fprintf(stderr, "tamrel-config batch: no list file; nothing done\n");
        return kExitNothingDone;
    }
    std::vector<std::string> services;
    if (!SelectServices(options.Positional(), services))
        return kExitNothingDone;
    InstallInterruptHandler();
    return PrintSummary(RunBatch(services, batch), options.Has("json"));
}

} // namespace tamrel::cli
