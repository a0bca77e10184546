// The work of a repair: each finding of a verify report mapped to what mends it.
#include "installer/RepairWork.h"

#include "common/HomeDirectory.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "installer/CatalogObjectFiles.h"
#include "installer/CatalogState.h"
#include "installer/InstallerMessages.h"

namespace tamrel {
namespace {

const char* const kOwnerPrefix = "TAMREL.";
const char* const kSysPrefix = "SYS.";

std::string WithoutPrefix(const std::string& object, const std::string& prefix) {
    return object.compare(0, prefix.size(), prefix) == 0 ? object.substr(prefix.size()) : object;
}

// The upper-case object names (or unit keys) of a one-object-per-file folder of the label.
std::set<std::string> FileNames(const installer::SingleObjectKind& kind, const std::string& label, bool unitKeys) {
    std::set<std::string> names;
    DefinitionSearch found = FindDefinitionFiles(HomePath(kind.directory + label + "/"), "*." + label + ".od");
    for (const DefinitionFileEntry& entry : found.files)
        names.insert(unitKeys ? UnitKeyOfFile(entry.name, label)
                              : installer::ToUpper(ObjectNameFromFileName(entry.name)));
    return names;
}

// Sorts the findings a repair acts on into the work, by the kind of object they name.
class CWorkBuilder {
public:
    explicit CWorkBuilder(const std::string& label)
        : m_views(FileNames(installer::kCatalogViewFiles, label, false)),
          m_unitKeys(FileNames(installer::kPLSQLObjectFiles, label, true)) {
        const ShippedCatalogNames shipped = ReadShippedCatalogNames(label);
        m_indexes.insert(shipped.indexes.begin(), shipped.indexes.end());
        m_work.label = label;
    }

    void Add(const VerifyFinding& finding) {
        switch (finding.kind) {
        case FindingKind::OwnerPrivilege:
            m_work.ownerSteps.push_back(
                {finding.objectType, finding.objectType == "QUOTA" ? finding.object : finding.privilege});
            m_owner.push_back({finding.kind, finding.objectType == "QUOTA" ? "TAMREL" : finding.privilege,
                               finding.objectType == "QUOTA" ? "unlimited quota on " + finding.object + " given"
                                                             : "granted to TAMREL"});
            break;
        case FindingKind::MissingSysView:
            m_work.sysSteps.push_back({WithoutPrefix(finding.object, "SYS.T"), {}, {}, {}});
            m_sys.push_back({finding.kind, finding.object, "view created and granted"});
            break;
        case FindingKind::MissingGrant:
            m_work.sysSteps.push_back(
                {{}, finding.privilege, WithoutPrefix(finding.object, kSysPrefix), finding.grantee});
            m_sys.push_back({finding.kind, finding.object.empty() ? finding.grantee : finding.object,
                             finding.privilege + " granted to " + finding.grantee});
            break;
        case FindingKind::MissingObject:
            AddMissing(finding);
            break;
        case FindingKind::InvalidObject:
            AddInvalid(finding);
            break;
        case FindingKind::Drift:
        case FindingKind::Tablespace:
            m_work.leftAlone.push_back(finding);
            break;
        default:
            break;
        }
    }

    RepairWork Finish() {
        // Listed in the order an installation makes them: the owner, SYS objects, tables, views, units.
        for (auto* items : {&m_owner, &m_sys, &m_tables, &m_viewItems, &m_unitItems})
            m_work.mended.insert(m_work.mended.end(), items->begin(), items->end());
        // A table made again is followed by the version record, as in an installation.
        if (!m_work.tables.empty())
            m_work.mended.push_back({FindingKind::VersionRow, "TAMREL.TAMREL_CATALOG_VERSION",
                                     "shipped version written again after the new tables"});
        return std::move(m_work);
    }

private:
    void AddMissing(const VerifyFinding& finding) {
        const std::string name = WithoutPrefix(finding.object, kOwnerPrefix);
        if (m_indexes.count(name)) {
            m_work.indexes.insert(name);
            m_tables.push_back({finding.kind, finding.object, "index created"});
        } else if (m_views.count(name)) {
            m_work.views.insert(name);
            m_viewItems.push_back({finding.kind, finding.object, "view created"});
        } else if (m_unitKeys.count(name)) {
            // A unit missing altogether: its specification (or the procedure) and its body.
            m_work.units.insert(name);
            if (m_unitKeys.count(name + ".BODY"))
                m_work.units.insert(name + ".BODY");
            m_unitItems.push_back({finding.kind, finding.object, "PL/SQL unit created"});
        } else {
            m_work.tables.insert(name);
            m_tables.push_back({finding.kind, finding.object, "table created (empty, with its shipped rows)"});
        }
    }

    // One finding per DBA_ERRORS line: each object is created again once.
    void AddInvalid(const VerifyFinding& finding) {
        const std::string name = WithoutPrefix(finding.object, kOwnerPrefix);
        const std::string what = finding.object + " " + finding.objectType;
        if (!m_invalidSeen.insert(what).second)
            return;
        // A SYS.T... view is made again over its SYS object, as a missing one.
        if (finding.object.compare(0, 5, "SYS.T") == 0) {
            m_work.sysSteps.push_back({finding.object.substr(5), {}, {}, {}});
            m_sys.push_back({finding.kind, finding.object, "view created again and granted (it was invalid)"});
            return;
        }
        const std::string action = "created again from the shipped source (it was invalid)";
        if (finding.objectType == "VIEW") {
            m_work.views.insert(name);
            m_viewItems.push_back({finding.kind, finding.object, action});
            return;
        }
        m_work.units.insert(finding.objectType == "PACKAGE BODY" ? name + ".BODY" : name);
        m_unitItems.push_back({finding.kind, finding.object + " (" + finding.objectType + ")", action});
    }

    std::set<std::string> m_views;
    std::set<std::string> m_unitKeys;
    std::set<std::string> m_indexes;
    std::set<std::string> m_invalidSeen;
    std::vector<MendedItem> m_owner, m_sys, m_tables, m_viewItems, m_unitItems;
    RepairWork m_work;
};

} // namespace

std::string UnitKeyOfFile(const std::string& fileName, const std::string& label) {
    const std::string suffix = "." + label + ".od";
    std::string key = fileName;
    if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
        key.resize(key.size() - suffix.size());
    return installer::ToUpper(key);
}

std::string RepairRefusal(const VerifyReport& report) {
    for (const auto& finding : report.findings)
        switch (finding.kind) {
        case FindingKind::Connection:
        case FindingKind::NotInstalled:
        case FindingKind::VersionRow:
        case FindingKind::Unfinished:
        case FindingKind::CatalogFiles:
            return finding.text;
        default:
            break;
        }
    if (report.health == CatalogHealth::Unreachable)
        return report.reason.empty() ? std::string("the database could not be read") : report.reason;
    return {};
}

RepairWork PlanRepairWork(const VerifyReport& report) {
    CWorkBuilder builder(report.label);
    for (const auto& finding : report.findings)
        builder.Add(finding);
    return builder.Finish();
}

} // namespace tamrel
