#include "cli/VerifyOutput.h"

#include "common/HomeDirectory.h"
#include "config/ConfigList.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace tamrel::cli {
namespace {

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

} // namespace

VerifyRequest ListedTablespaces(const std::string& service) {
    VerifyRequest request;
    std::error_code ec;
    if (!std::filesystem::exists(HomePath(kConfigListFileName), ec))
        return request;
    ConfigEntry entry{};
    std::string error;
    if (ReadConfigEntry(service, entry, &error)) {
        request.defaultTablespace = ConfigFieldText(entry.szDefaultTablespace);
        request.temporaryTablespace = ConfigFieldText(entry.szTemporaryTablespace);
    }
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    return request;
}

bool VerifyPassed(const VerifyReport& report) {
    return report.health == CatalogHealth::Current && report.findings.empty();
}

Json VerifyReportJson(const VerifyReport& report) {
    Json findings = Json::array();
    for (const auto& finding : report.findings)
        findings.push_back(
            {{"kind", FindingKindWord(finding.kind)}, {"object", TextOrNull(finding.object)}, {"text", finding.text}});
    return {{"service", report.service},
            {"release", TextOrNull(report.release)},
            {"label", TextOrNull(report.label)},
            {"container", TextOrNull(report.container)},
            {"catalogVersion", TextOrNull(report.catalogVersion)},
            {"shippedVersion", report.shippedVersion},
            {"state", HealthWord(report.health)},
            {"current", VerifyPassed(report)},
            {"reason", TextOrNull(report.reason)},
            {"findings", std::move(findings)}};
}

} // namespace tamrel::cli
