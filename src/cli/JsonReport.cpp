#include "cli/JsonReport.h"

#include "cli/PlanOutput.h"
#include "cli/RepairOutput.h"
#include "cli/RunSummary.h"
#include "db/DbDriver.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace tamrel::cli {
namespace {

std::atomic<bool> g_json{false};
std::atomic<bool> g_printed{false};
std::mutex g_failureMutex;
std::string g_failure;

} // namespace

void SetJsonRun(bool json) {
    g_json = json;
}

bool JsonRun() {
    return g_json;
}

Json DriverJson() {
    if (db::ReadDriverSetting() == db::DriverSetting::Unknown)
        return nullptr;
    db::IDriver& driver = db::ActiveDriver();
    Json out{{"name", driver.Name()}};
    if (db::IsSandboxActive()) {
        out["byDefault"] = db::IsSandboxByDefault();
        return out;
    }
    std::string version = driver.ClientVersion(), library = driver.LibraryPath();
    out["clientVersion"] = version.empty() ? Json(nullptr) : Json(version);
    out["library"] = library.empty() ? Json(nullptr) : Json(library);
    if (std::string error = driver.LoadError(); !error.empty())
        out["loadError"] = error;
    return out;
}

void PrintJsonObject(Json object) {
    object["driver"] = DriverJson();
    std::string text = JsonText(object);
    std::fflush(stderr);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    g_printed = true;
}

Json ResultJson(const DatabaseResult& result) {
    Json out{{"service", result.service}, {"result", ResultText(result)}, {"changed", result.changed}};
    if (!result.reason.empty())
        out["reason"] = result.reason;
    if (!result.startedAt.empty()) {
        out["startedAt"] = result.startedAt;
        out["seconds"] = result.seconds;
    }
    if (!result.succeeded && !result.step.empty())
        out["step"] = result.step;
    if (result.oraCode != 0) {
        out["oraCode"] = result.oraCode;
        out["oraText"] = result.oraText;
    }
    out["versionBefore"] = result.versionBefore.empty() ? Json(nullptr) : Json(result.versionBefore);
    out["versionAfter"] = result.versionAfter.empty() ? Json(nullptr) : Json(result.versionAfter);
    if (const Json driver = DriverJson(); driver.is_object() && driver.contains("name"))
        out["driver"] = driver["name"];
    if (result.repaired)
        out["mended"] = MendedJson(result.mended);
    if (result.plan)
        out["plan"] = PlanJson(*result.plan);
    if (!result.warnings.empty())
        out["warnings"] = result.warnings;
    if (!result.droppedTables.empty()) {
        Json dropped = Json::array();
        for (const DroppedTable& table : result.droppedTables)
            dropped.push_back({{"table", table.name}, {"rows", table.rows < 0 ? Json(nullptr) : Json(table.rows)}});
        out["upgradeDrops"] = std::move(dropped);
    }
    return out;
}

std::string ResultText(const DatabaseResult& result) {
    if (result.unchanged)
        return "Unchanged";
    if (result.repaired && result.succeeded && !result.plan)
        return "Repaired";
    if (result.plan && result.succeeded)
        return "Planned";
    return LoadStr(result.succeeded ? str::kSuccess : str::kFail);
}

void NoteFailure(const std::string& message) {
    std::lock_guard lock(g_failureMutex);
    if (g_failure.empty())
        g_failure = message;
}

int CommandError(const char* command, const std::string& text, int exitCode) {
    std::fprintf(stderr, "tamrel-config %s: %s\n", command, text.c_str());
    NoteFailure(text);
    return exitCode;
}

int OraCodeOf(const std::string& text) {
    for (size_t pos = text.find("ORA-"); pos != std::string::npos; pos = text.find("ORA-", pos + 4)) {
        size_t end = pos + 4;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > pos + 4 && end - pos - 4 <= 9)
            return std::stoi(text.substr(pos + 4, end - pos - 4));
    }
    return 0;
}

void FinishJsonRun(int exitCode) {
    if (!g_json || g_printed || exitCode == 0)
        return;
    std::string message;
    {
        std::lock_guard lock(g_failureMutex);
        message = g_failure;
    }
    if (message.empty())
        message = "failed with exit code " + std::to_string(exitCode) + "; see the messages on stderr";
    int oraCode = OraCodeOf(message);
    PrintJsonObject({{"error", {{"message", message}, {"oraCode", oraCode ? Json(oraCode) : Json(nullptr)}}},
                     {"exitCode", exitCode}});
}

} // namespace tamrel::cli
