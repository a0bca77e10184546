#include "cli/RunSummary.h"

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

int PrintSummary(const std::vector<DatabaseResult>& results, bool json) {
    bool allOk = std::all_of(results.begin(), results.end(), [](const DatabaseResult& r) { return r.succeeded; });
    int exitCode = allOk ? kExitSuccess : kExitFailed;
    CConsole::Instance().ClearProgress();
    if (json) {
        std::string out = "{\"results\":[";
        for (size_t i = 0; i < results.size(); ++i) {
            const auto& r = results[i];
            out += (i ? "," : "") + std::string("{\"service\":") + JsonString(r.service) +
                   ",\"result\":" + JsonString(LoadStr(r.succeeded ? str::kSuccess : str::kFail));
            if (!r.reason.empty())
                out += ",\"reason\":" + JsonString(r.reason);
            out += "}";
        }
        out += "],\"exitCode\":" + std::to_string(exitCode) + "}";
        std::printf("%s\n", out.c_str());
        std::fflush(stdout);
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
