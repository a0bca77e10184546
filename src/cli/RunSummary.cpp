#include "cli/RunSummary.h"

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/JsonReport.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tamrel::cli {

std::string IsoTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

int PrintSummary(const std::vector<DatabaseResult>& results, bool json) {
    bool allOk = std::all_of(results.begin(), results.end(), [](const DatabaseResult& r) { return r.succeeded; });
    int exitCode = allOk ? kExitSuccess : kExitFailed;
    CConsole::Instance().ClearProgress();
    if (json) {
        Json list = Json::array();
        for (const auto& r : results)
            list.push_back(ResultJson(r));
        // An interrupted run says so with the code the process ends with.
        PrintJsonObject({{"results", std::move(list)}, {"exitCode", InterruptedExitCode(exitCode)}});
        return exitCode;
    }
    size_t width = 7;
    for (const auto& r : results)
        width = std::max(width, r.service.size());
    CConsole::Instance().Out("");
    CConsole::Instance().Out("Summary:");
    for (const auto& r : results) {
        std::string line = "  " + r.service + std::string(width - r.service.size() + 2, ' ') + ResultText(r);
        if (!r.reason.empty())
            line += " (" + r.reason + ")";
        else if (!r.succeeded && !r.step.empty())
            line += " (at " + r.step + (r.oraText.empty() ? std::string() : ": " + r.oraText) + ")";
        CConsole::Instance().Out(line);
    }
    return exitCode;
}

} // namespace tamrel::cli
