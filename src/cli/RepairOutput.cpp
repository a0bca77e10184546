#include "cli/RepairOutput.h"

#include "cli/PlanOutput.h"
#include "cli/VerifyOutput.h"

#include <algorithm>
#include <cstdio>

namespace tamrel::cli {
namespace {

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

bool VerifiedAfter(const RepairReport& report) {
    return report.outcome == RepairOutcome::Repaired || report.outcome == RepairOutcome::Current;
}

} // namespace

int RepairExitCode(const RepairReport& report) {
    if (report.outcome == RepairOutcome::Planned)
        return 0;
    return VerifiedAfter(report) && VerifyPassed(report.after) ? 0 : 1;
}

Json MendedJson(const std::vector<MendedItem>& mended) {
    Json out = Json::array();
    for (const auto& item : mended)
        out.push_back({{"kind", FindingKindWord(item.kind)}, {"object", item.object}, {"action", item.action}});
    return out;
}

Json RepairReportJson(const RepairReport& report) {
    Json leftAlone = Json::array();
    for (const auto& finding : report.leftAlone)
        leftAlone.push_back(
            {{"kind", FindingKindWord(finding.kind)}, {"object", TextOrNull(finding.object)}, {"text", finding.text}});
    Json drops = Json::array();
    for (const auto& table : report.installationDrops)
        drops.push_back({{"table", table.name}, {"rows", table.rows}});
    Json out{
        {"service", report.service},
        {"result", RepairResultText(report)},
        {"outcome", RepairOutcomeWord(report.outcome)},
        {"changed", report.Changed()},
        {"reason", TextOrNull(report.reason)},
        {"mended", MendedJson(report.outcome == RepairOutcome::Refused ? std::vector<MendedItem>{} : report.mended)},
        {"leftAlone", std::move(leftAlone)},
        {"installationDrops", std::move(drops)},
        {"before", VerifyReportJson(report.before)},
        {"after", VerifiedAfter(report) ? VerifyReportJson(report.after) : Json(nullptr)}};
    if (report.plan)
        out["plan"] = PlanJson(*report.plan);
    return out;
}

void PrintRepairReport(const RepairReport& report) {
    const VerifyReport& before = report.before;
    std::printf("Service : %s\n", report.service.c_str());
    if (!before.release.empty())
        std::printf("Release : %s (catalog label %s), %s\n", before.release.c_str(), before.label.c_str(),
                    before.container.c_str());
    std::printf("Catalog : %s (this program ships %s)\n",
                before.catalogVersion.empty() ? "no version row" : before.catalogVersion.c_str(),
                before.shippedVersion.c_str());
    std::printf("Found   : %s, %zu finding(s)\n", HealthWord(before.health).c_str(), before.findings.size());
    if (report.outcome == RepairOutcome::Refused || report.outcome == RepairOutcome::Unreachable) {
        std::printf("Result  : %s; nothing was changed\n", report.reason.c_str());
        if (!report.installationDropsText.empty())
            std::printf("          %s\n", report.installationDropsText.c_str());
        return;
    }
    const bool planned = report.outcome == RepairOutcome::Planned || report.outcome == RepairOutcome::Declined;
    std::printf("%s: %zu\n", planned ? "To mend " : "Mended  ", report.mended.size());
    for (const auto& item : report.mended)
        std::printf("  %-40s %s\n", item.object.c_str(), item.action.c_str());
    if (!report.leftAlone.empty()) {
        std::printf("Left alone: %zu\n", report.leftAlone.size());
        for (const auto& finding : report.leftAlone)
            std::printf("  %-16s %s\n", FindingKindWord(finding.kind).c_str(), finding.text.c_str());
    }
    if (VerifiedAfter(report))
        std::printf("After   : %s, %zu finding(s)\n", HealthWord(report.after.health).c_str(),
                    report.after.findings.size());
    std::printf("Result  : %s%s\n", RepairResultText(report).c_str(),
                report.reason.empty() ? "" : (" (" + report.reason + ")").c_str());
}

} // namespace tamrel::cli
