// tamrel-config status: verify over the stored list, one line per database.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "cli/ListRunner.h"
#include "cli/VerifyOutput.h"
#include "installer/CatalogState.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp = "usage: tamrel-config status [SERVICE...] [--jobs N] [--json]\n\n"
                          "Verifies every database of the list file (or the named ones) with the account stored\n"
                          "for it, as tamrel-config verify does, and prints one line per database in list order:\n"
                          "service, release, container, catalog version, state and the first reason. Only queries.\n\n"
                          "The state is current, outdated, invalid objects, incomplete, not installed or\n"
                          "unreachable (the connection or the dictionary query failed).\n\n"
                          "  --jobs N (-j N)  verify up to N databases at once (1-64, default 1)\n"
                          "  --json           {\"databases\":[...],\"exitCode\":N}, each database with its findings\n\n"
                          "Ctrl-C, SIGTERM or SIGHUP starts no further database; those not started are unreachable.\n\n"
                          "examples:\n"
                          "  tamrel-config status --jobs 8\n"
                          "  tamrel-config status ORA10G ORA19C --json\n\n"
                          "exit codes: 0 every database current with nothing found, 1 any other state,\n"
                          "            2 usage error, 3 no list file, an empty list, an unknown service or an\n"
                          "            incomplete Config/, 130/143/129 stopped by a signal\n";

std::string Or(const std::string& text, const char* fallback) {
    return text.empty() ? fallback : text;
}

void PrintTable(const std::vector<VerifyReport>& reports) {
    std::vector<std::vector<std::string>> rows = {{"SERVICE", "RELEASE", "CONTAINER", "CATALOG", "STATE", "REASON"}};
    for (const auto& r : reports)
        rows.push_back({r.service, Or(r.release, "-"), Or(r.container, "-"), Or(r.catalogVersion, "-"),
                        HealthWord(r.health), Or(r.reason, "-")});
    std::vector<size_t> width(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], row[i].size());
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i] + std::string(width[i] - row[i].size() + 2, ' ') : row[i];
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

int CmdStatus(const Args& args) {
    COptions options;
    if (!options.Parse("status", args, {{"jobs", true}, {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    int jobs = 1;
    if (options.Has("jobs") && !ParseJobs(options.Value("jobs"), jobs))
        return UsageError("status", "--jobs takes a number from 1 to 64");
    std::vector<std::string> services;
    if (int rc = ReadListedServices("status", options.Positional(), services))
        return rc;
    if (!ConfigFolderComplete("status"))
        return kExitNothingDone;
    InstallInterruptHandler();
    std::vector<VerifyReport> reports(services.size());
    CShippedNamesCache shipped;
    RunOverList(
        services.size(), jobs, [&](size_t i) { VerifyStoredEntry(services[i], reports[i], nullptr, &shipped); },
        [&](size_t i) {
            std::atomic<bool> stopped{true};
            VerifyStoredEntry(services[i], reports[i], &stopped);
        });
    const bool allPassed = std::all_of(reports.begin(), reports.end(), VerifyPassed);
    const int exitCode = InterruptedExitCode(allPassed ? kExitSuccess : kExitFailed);
    if (options.Has("json")) {
        Json list = Json::array();
        for (const auto& report : reports)
            list.push_back(VerifyReportJson(report));
        PrintJsonObject({{"databases", std::move(list)}, {"exitCode", exitCode}});
    } else {
        PrintTable(reports);
    }
    return exitCode;
}

} // namespace tamrel::cli
