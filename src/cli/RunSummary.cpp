#include "cli/RunSummary.h"

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/JsonReport.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {

int PrintSummary(const std::vector<DatabaseResult>& results, bool json) {
    bool allOk = std::all_of(results.begin(), results.end(), [](const DatabaseResult& r) { return r.succeeded; });
    int exitCode = allOk ? kExitSuccess : kExitFailed;
    CConsole::Instance().ClearProgress();
    if (json) {
        Json list = Json::array();
        for (const auto& r : results)
            list.push_back(ResultJson(r));
        PrintJsonObject({{"results", std::move(list)}, {"exitCode", exitCode}});
        return exitCode;
    }
    size_t width = 7;
    for (const auto& r : results)
        width = std::max(width, r.service.size());
    CConsole::Instance().Out("");
    CConsole::Instance().Out("Summary:");
    for (const auto& r : results) {
        std::string line = "  " + r.service + std::string(width - r.service.size() + 2, ' ') +
                           LoadStr(r.succeeded ? str::kSuccess : str::kFail);
        if (!r.reason.empty())
            line += " (" + r.reason + ")";
        CConsole::Instance().Out(line);
    }
    return exitCode;
}

} // namespace tamrel::cli
