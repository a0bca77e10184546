#include "cli/CheckOutput.h"

#include <algorithm>

namespace tamrel::cli {
namespace {

const char* ContainerKindName(ContainerKind kind) {
    switch (kind) {
    case ContainerKind::Root:
        return "root";
    case ContainerKind::Pdb:
        return "pdb";
    case ContainerKind::NonCdb:
        break;
    }
    return "non-cdb";
}

int Count(const PreflightReport& report, FindingSeverity severity) {
    return static_cast<int>(std::count_if(report.findings.begin(), report.findings.end(),
                                          [severity](const PreflightFinding& f) { return f.severity == severity; }));
}

std::string Plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string TablespaceLine(const TablespaceSpace& space, bool temporary) {
    std::string line = space.name + (temporary ? " (temporary): " : " (default): ");
    if (space.isNew)
        line += "new, " + FormatBytes(space.sizeBytes);
    else if (!space.exists)
        return line + "does not exist";
    else
        line += space.status + ", " + space.contents + ", " + FormatBytes(space.freeBytes) + " free of " +
                FormatBytes(space.sizeBytes);
    if (!temporary && space.neededBytes > 0)
        line += ", the catalog needs about " + FormatBytes(space.neededBytes);
    return line;
}

} // namespace

std::string PreflightText(const std::string& service, const PreflightReport& report) {
    std::string text = "Database   : " + service + "\n";
    text += "Server     : " + report.serverVersion.substr(0, report.serverVersion.find('\n')) + "\n";
    text += "Release    : " + std::to_string(report.major) + "." + std::to_string(report.minor) +
            (report.label.empty() ? std::string() : " (catalog files for " + report.label + ")") + "\n";
    if (report.major >= 12)
        text += "Container  : " + ContainerText(report.container) + "\n";
    text += "Account    : " + report.user + (report.sysdba ? " as SYSDBA" : "") + "\n";
    if (report.catalogRead)
        text += "Catalog    : " + CatalogStateText(report.catalog) + "\n";
    for (size_t i = 0; i < report.tablespaces.size(); ++i)
        text += std::string(i == 0 ? "Tablespace : " : "             ") +
                TablespaceLine(report.tablespaces[i], report.tablespaces[i].temporary) + "\n";
    if (!report.estimateText.empty())
        text += "Estimate   : " + report.estimateText + "\n";
    text += "\n";
    for (const auto& finding : report.findings) {
        if (finding.severity == FindingSeverity::Info && finding.code == "catalog")
            continue; // already the Catalog line
        text += std::string(SeverityName(finding.severity)) + " [" + finding.code + "] " + finding.text + "\n";
    }
    int problems = Count(report, FindingSeverity::Problem), warnings = Count(report, FindingSeverity::Warning);
    text += problems ? "Not ready: " + Plural(problems, "problem") + ", " + Plural(warnings, "warning") + ".\n"
                     : "Ready" + (warnings ? ", with " + Plural(warnings, "warning") : std::string()) + ".\n";
    return text;
}

Json PreflightJson(const std::string& service, const PreflightReport& report) {
    Json findings = Json::array();
    for (const auto& f : report.findings) {
        Json item{{"severity", SeverityName(f.severity)}, {"code", f.code}, {"text", f.text}};
        item["fix"] = f.fixSql.empty() ? Json(nullptr) : Json(f.fixSql);
        findings.push_back(item);
    }
    Json invalid = Json::array();
    for (const auto& object : report.catalog.invalid)
        invalid.push_back({{"name", object.name}, {"type", object.type}, {"error", object.firstError}});
    Json dropped = Json::array();
    for (const auto& table : report.droppedTables)
        dropped.push_back({{"table", table.name}, {"rows", table.rows}});
    Json tablespaces = Json::array();
    for (const auto& space : report.tablespaces)
        tablespaces.push_back({{"name", space.name},
                               {"exists", space.exists},
                               {"new", space.isNew},
                               {"temporary", space.temporary},
                               {"status", space.status},
                               {"contents", space.contents},
                               {"sizeBytes", space.sizeBytes},
                               {"freeBytes", space.freeBytes},
                               {"largestFreeBytes", space.largestFree},
                               {"neededBytes", space.neededBytes}});
    return {{"service", service},
            {"checked", true},
            {"ready", !report.HasProblems()},
            {"serverVersion", report.serverVersion},
            {"major", report.major},
            {"minor", report.minor},
            {"label", report.label},
            {"container",
             {{"kind", ContainerKindName(report.container.kind)},
              {"name", report.container.name},
              {"openPdbs", report.container.openPdbs}}},
            {"user", report.user},
            {"sysdba", report.sysdba},
            {"sessionPrivileges", report.sessionPrivileges},
            {"sessionRoles", report.sessionRoles},
            {"problems", Count(report, FindingSeverity::Problem)},
            {"warnings", Count(report, FindingSeverity::Warning)},
            {"findings", findings},
            {"catalog",
             {{"installed", report.catalog.ownerExists},
              {"version", report.catalog.version},
              {"complete", report.catalog.complete},
              {"missing", report.catalog.missing},
              {"invalid", invalid}}},
            {"upgradeDrops", dropped},
            {"tablespaces", tablespaces},
            {"segments",
             {{"tables", report.segments.tables},
              {"keptTables", report.segments.keptTables},
              {"indexes", report.segments.indexes}}},
            {"estimate", report.estimateText}};
}

Json UncheckedJson(const std::string& service, const std::string& error) {
    return {{"service", service}, {"checked", false}, {"ready", false}, {"error", error}};
}

} // namespace tamrel::cli
