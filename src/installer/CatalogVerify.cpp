// The database against the shipped catalog.
#include "installer/CatalogVerify.h"

#include "common/HomeDirectory.h"
#include "common/MessageService.h"
#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "deffile/NameListReader.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogState.h"
#include "installer/ConnectionCheck.h"
#include "installer/DbaWorkflow.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/OwnerGrants.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

namespace tamrel {
namespace {

const char* const kOwner = "TAMREL";
const char* const kRole = "TAMREL_MONITORING_ROLE";
const char* const kVersionTable = "TAMREL_CATALOG_VERSION";

using NameSet = std::set<std::string>;

// The names of a SYS name list (sysview.<label>.od, SysPackage.<label>.od), read as the
// installer reads them (leading blanks stay); empty when the file is missing.
std::vector<std::string> SysListNames(const std::string& path, bool trimBlanks = false) {
    std::vector<std::string> names;
    FilePtr file = OpenDefinitionFile(HomePath(path));
    if (!file)
        return names;
    CNameListReader reader(file.get(), trimBlanks);
    std::string name;
    while (reader.Next(name))
        names.push_back(name);
    return names;
}

// The health a finding alone gives; the report takes the worst.
CatalogHealth HealthOf(FindingKind kind) {
    switch (kind) {
    case FindingKind::NotInstalled:
        return CatalogHealth::NotInstalled;
    case FindingKind::Connection:
        return CatalogHealth::Unreachable;
    case FindingKind::InvalidObject:
        return CatalogHealth::InvalidObjects;
    case FindingKind::VersionRow:
        return CatalogHealth::Outdated;
    // Extra objects stay after any installation, so they do not make a catalog less current.
    case FindingKind::Drift:
        return CatalogHealth::Current;
    default:
        return CatalogHealth::Incomplete;
    }
}

class CReport {
public:
    explicit CReport(VerifyReport& report) : m_report(report) {}
    void Add(FindingKind kind, std::string object, std::string text, std::string objectType = {},
             std::string privilege = {}, std::string grantee = {}) {
        m_report.findings.push_back({kind, std::move(object), std::move(text), std::move(objectType),
                                     std::move(privilege), std::move(grantee)});
    }

private:
    VerifyReport& m_report;
};

// Every DBA_ERRORS line of an invalid unit as its own finding.
void AddInvalid(COCISession* session, const InvalidCatalogObject& object, CReport& out) {
    const std::string qualified = std::string(kOwner) + "." + object.name;
    std::vector<std::pair<long long, std::string>> lines;
    RunDictionaryQuery(
        session,
        "SELECT sequence, line, position, text FROM sys.dba_errors WHERE owner = 'TAMREL' AND name = :name AND "
        "type = '" +
            object.type + "'",
        [&](const QueryRow& row) {
            if (row.size() >= 4)
                lines.emplace_back(std::atoll(row[0].c_str()),
                                   "line " + row[1] + ", column " + row[2] + ": " + installer::Trim(row[3]));
            return true;
        },
        ":name", object.name);
    std::sort(lines.begin(), lines.end());
    const std::string head = qualified + " (" + object.type + ") is invalid";
    if (lines.empty())
        out.Add(FindingKind::InvalidObject, qualified, head, object.type);
    for (const auto& line : lines)
        out.Add(FindingKind::InvalidObject, qualified, head + ": " + line.second, object.type);
}

// Grants on SYS objects to PUBLIC and to the monitoring role, as "PRIVILEGE NAME", in one
// query: the dictionary view is read once.
bool ReadSysGrants(COCISession* session, NameSet& publicGrants, NameSet& roleGrants) {
    return RunDictionaryQuery(
        session,
        "SELECT grantee, table_name, privilege FROM sys.dba_tab_privs WHERE owner = 'SYS' AND "
        "grantee IN ('PUBLIC', :role)",
        [&](const QueryRow& row) {
            if (row.size() >= 3)
                (row[0] == "PUBLIC" ? publicGrants : roleGrants).insert(row[2] + " " + row[1]);
            return true;
        },
        ":role", kRole);
}

// The monitoring role's own grants, as its installation step gives them: SELECT on each
// object of Config/mr.od (read as that step reads it) and two system privileges.
bool VerifyRoleGrants(COCISession* session, const NameSet& roleGrants, CReport& out) {
    for (const auto& name : SysListNames("./Config/mr.od", true))
        if (!roleGrants.count("SELECT " + name))
            out.Add(FindingKind::MissingGrant, "SYS." + name,
                    "SELECT on SYS." + name + " is not granted to " + std::string(kRole), {}, "SELECT", kRole);
    NameSet privileges;
    if (!RunDictionaryQuery(
            session, "SELECT privilege FROM sys.dba_sys_privs WHERE grantee = :role",
            [&](const QueryRow& row) {
                if (!row.empty())
                    privileges.insert(row[0]);
                return true;
            },
            ":role", kRole))
        return false;
    for (const char* privilege : {"ALTER SYSTEM", "ALTER SESSION"})
        if (!privileges.count(privilege))
            out.Add(FindingKind::MissingGrant, {}, std::string(privilege) + " is not granted to " + kRole, {},
                    privilege, kRole);
    return true;
}

// The SYS views of the release's list with their grants, and the grants on its SYS packages.
bool VerifySysObjects(COCISession* session, const std::string& label, CReport& out) {
    NameSet sysViews, invalidViews;
    if (!RunDictionaryQuery(session,
                            "SELECT object_name, status FROM sys.dba_objects WHERE owner = 'SYS' AND object_type = "
                            "'VIEW' AND object_name LIKE 'T%'",
                            [&](const QueryRow& row) {
                                if (!row.empty())
                                    sysViews.insert(row[0]);
                                if (row.size() >= 2 && row[1] == "INVALID")
                                    invalidViews.insert(row[0]);
                                return true;
                            }))
        return false;
    std::string roles =
        QueryFirstValue(session, "SELECT count(*) FROM sys.dba_roles WHERE role = :role", ":role", kRole);
    if (roles.empty())
        return false;
    const bool roleExists = roles != "0";
    NameSet publicGrants, roleGrants;
    if (!ReadSysGrants(session, publicGrants, roleGrants))
        return false;
    if (roleExists && !VerifyRoleGrants(session, roleGrants, out))
        return false;
    auto checkGrant = [&](const std::string& privilege, const std::string& name) {
        const std::string object = "SYS." + name;
        if (!publicGrants.count(privilege + " " + name))
            out.Add(FindingKind::MissingGrant, object, privilege + " on " + object + " is not granted to PUBLIC", {},
                    privilege, "PUBLIC");
        if (roleExists && !roleGrants.count(privilege + " " + name))
            out.Add(FindingKind::MissingGrant, object,
                    privilege + " on " + object + " is not granted to " + std::string(kRole), {}, privilege, kRole);
    };
    for (const auto& listed : SysListNames("./Config/View/sysview." + label + ".od")) {
        const std::string view = "T" + listed;
        if (!sysViews.count(view)) {
            out.Add(FindingKind::MissingSysView, "SYS." + view, "the view SYS." + view + " is missing");
            continue;
        }
        if (invalidViews.count(view))
            out.Add(FindingKind::InvalidObject, "SYS." + view, "SYS." + view + " (VIEW) is invalid", "VIEW");
        checkGrant("SELECT", view);
    }
    for (const auto& package : SysListNames("./Config/PLSQL/SysPackage." + label + ".od"))
        checkGrant("EXECUTE", package);
    return true;
}

// The roles, system privileges and quota the installation's owner step gives TAMREL.
bool VerifyOwnerGrants(COCISession* session, CReport& out) {
    NameSet roles, privileges, quotas;
    auto collect = [](NameSet& into) {
        return [&into](const QueryRow& row) {
            if (!row.empty())
                into.insert(row[0]);
            return true;
        };
    };
    if (!RunDictionaryQuery(session, "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'TAMREL'",
                            collect(roles)) ||
        !RunDictionaryQuery(session, "SELECT privilege FROM sys.dba_sys_privs WHERE grantee = 'TAMREL'",
                            collect(privileges)))
        return false;
    const int major = session->m_nMajorVersion;
    for (const OwnerGrant& grant : CatalogOwnerGrants(major)) {
        if ((grant.role ? roles : privileges).count(grant.name))
            continue;
        out.Add(FindingKind::OwnerPrivilege, kOwner,
                std::string(kOwner) + " lacks the " + (grant.role ? "role " : "system privilege ") + grant.name,
                grant.role ? "ROLE" : "SYSTEM PRIVILEGE", grant.name, kOwner);
    }
    if (major < kOwnerQuotaFromMajor)
        return true;
    const std::string tablespace =
        QueryFirstValue(session, "SELECT default_tablespace FROM sys.dba_users WHERE username = 'TAMREL'");
    if (!RunDictionaryQuery(session,
                            "SELECT tablespace_name, max_bytes FROM sys.dba_ts_quotas WHERE username = 'TAMREL'",
                            [&quotas](const QueryRow& row) {
                                // -1: UNLIMITED
                                if (row.size() >= 2 && row[1] == "-1")
                                    quotas.insert(row[0]);
                                return true;
                            }))
        return false;
    if (!tablespace.empty() && !quotas.count(tablespace))
        out.Add(FindingKind::OwnerPrivilege, tablespace,
                std::string(kOwner) + " has no unlimited quota on its default tablespace " + tablespace, "QUOTA",
                "QUOTA", kOwner);
    return true;
}

bool VerifyTablespaces(COCISession* session, const VerifyRequest& request, CReport& out) {
    if (request.defaultTablespace.empty() && request.temporaryTablespace.empty())
        return true;
    QueryRow user;
    if (!RunDictionaryQuery(
            session, "SELECT default_tablespace, temporary_tablespace FROM sys.dba_users WHERE username = 'TAMREL'",
            [&](const QueryRow& row) {
                user = row;
                return false;
            }))
        return false;
    if (user.size() < 2)
        return true;
    auto compare = [&](const std::string& listed, const std::string& actual, const char* kind) {
        if (!listed.empty() && !installer::EqualsNoCase(listed, actual))
            out.Add(FindingKind::Tablespace, listed,
                    std::string("the owner's ") + kind + " tablespace is " + actual + ", the list says " +
                        installer::ToUpper(listed));
    };
    compare(request.defaultTablespace, user[0], "default");
    compare(request.temporaryTablespace, user[1], "temporary");
    return true;
}

void AddDrift(const CatalogState& state, CReport& out) {
    for (const auto& [name, type] : ObjectsNotInCatalog(state))
        out.Add(FindingKind::Drift, std::string(kOwner) + "." + name,
                type + " " + kOwner + "." + name + " is not part of the shipped catalog");
}

void Finish(VerifyReport& report) {
    report.health = CatalogHealth::Current;
    for (const auto& finding : report.findings)
        report.health = std::max(report.health, HealthOf(finding.kind));
    // The first reason is one that explains the state; drift only when nothing else is wrong.
    report.reason.clear();
    for (const auto& finding : report.findings)
        if (HealthOf(finding.kind) == report.health) {
            report.reason = finding.text;
            break;
        }
    if (report.reason.empty() && !report.findings.empty())
        report.reason = report.findings.front().text;
}

bool Unreachable(VerifyReport& report, const std::string& reason) {
    report.findings.insert(report.findings.begin(), {FindingKind::Connection, report.service, reason, {}, {}, {}});
    Finish(report);
    return false;
}

bool VerifyInstalled(COCISession* session, const VerifyRequest& request, const CatalogState& state,
                     VerifyReport& report) {
    CReport out(report);
    if (!state.versionRead)
        out.Add(FindingKind::VersionRow, std::string(kOwner) + "." + kVersionTable, "no version row");
    else if (state.version != report.shippedVersion)
        out.Add(FindingKind::VersionRow, std::string(kOwner) + "." + kVersionTable,
                "version " + state.version + ", the program ships " + report.shippedVersion);
    if (state.lastRunUnfinished)
        out.Add(FindingKind::Unfinished, {},
                "the last installation did not finish (tables newer than the version row)");
    for (const auto& name : state.missing)
        out.Add(FindingKind::MissingObject, std::string(kOwner) + "." + name,
                std::string(kOwner) + "." + name + " is missing");
    for (const auto& index : state.expectedIndexes)
        if (!state.owned.count(index))
            out.Add(FindingKind::MissingObject, std::string(kOwner) + "." + index,
                    "the index " + std::string(kOwner) + "." + index + " is missing");
    for (const auto& object : state.invalid)
        AddInvalid(session, object, out);
    if (!VerifyOwnerGrants(session, out) || !VerifySysObjects(session, report.label, out) ||
        !VerifyTablespaces(session, request, out))
        return false;
    AddDrift(state, out);
    return true;
}

} // namespace

std::string ShippedCatalogVersion() {
    return FormatText("%s.%s.%s", {"3.1", "5", "11"});
}

bool VerifyCatalog(COCISession* session, const VerifyRequest& request, VerifyReport& report) {
    report.findings.clear();
    report.shippedVersion = ShippedCatalogVersion();
    report.release = std::to_string(session->m_nMajorVersion) + "." + std::to_string(session->m_nMinorVersion);
    report.label = CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, "");
    ContainerInfo container;
    if (!DescribeContainer(session, container))
        return Unreachable(report, "the container could not be read");
    report.container = ContainerText(container);
    CatalogState state;
    if (!ReadCatalogState(session, report.label, state, request.shippedNames))
        return Unreachable(report, "the dictionary could not be read");
    report.catalogVersion = state.version;
    CReport out(report);
    if (!state.catalogFilesRead)
        out.Add(FindingKind::CatalogFiles, {}, "no catalog files for release label " + report.label + " under Config/");
    if (!state.ownerExists) {
        out.Add(FindingKind::NotInstalled, kOwner,
                container.kind == ContainerKind::Root
                    ? "the root of a container database; the catalog belongs in a pluggable database"
                    : "the catalog owner TAMREL does not exist");
    } else if (!VerifyInstalled(session, request, state, report)) {
        return Unreachable(report, "the dictionary could not be read");
    }
    Finish(report);
    return true;
}

std::string HealthWord(CatalogHealth health) {
    switch (health) {
    case CatalogHealth::Current:
        return "current";
    case CatalogHealth::Outdated:
        return "outdated";
    case CatalogHealth::InvalidObjects:
        return "invalid objects";
    case CatalogHealth::Incomplete:
        return "incomplete";
    case CatalogHealth::NotInstalled:
        return "not installed";
    case CatalogHealth::Unreachable:
        break;
    }
    return "unreachable";
}

std::string VerifyStateText(const VerifyReport& report) {
    std::string word = HealthWord(report.health);
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    if (report.health == CatalogHealth::Current && !report.catalogVersion.empty())
        word += " " + report.catalogVersion;
    return word;
}

std::string FindingKindWord(FindingKind kind) {
    switch (kind) {
    case FindingKind::NotInstalled:
        return "not installed";
    case FindingKind::VersionRow:
        return "version";
    case FindingKind::Unfinished:
        return "unfinished";
    case FindingKind::MissingObject:
        return "missing object";
    case FindingKind::InvalidObject:
        return "invalid object";
    case FindingKind::MissingSysView:
        return "missing SYS view";
    case FindingKind::MissingGrant:
        return "missing grant";
    case FindingKind::OwnerPrivilege:
        return "owner privilege";
    case FindingKind::Tablespace:
        return "tablespace";
    case FindingKind::Drift:
        return "drift";
    case FindingKind::CatalogFiles:
        return "catalog files";
    case FindingKind::Connection:
        break;
    }
    return "connection";
}

bool VerifyStoredEntry(const std::string& service, VerifyReport& report, const std::atomic<bool>* abort,
                       CShippedNamesCache* shippedNames) {
    report = {};
    report.service = service;
    report.shippedVersion = ShippedCatalogVersion();
    CKeptMessages messages;
    CScopedThreadMessageService scope(&messages);
    if (abort && *abort)
        return Unreachable(report, "not started: interrupted");
    ConfigEntry entry{};
    std::string error;
    if (!ReadConfigEntry(service, entry, &error)) {
        std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
        return Unreachable(report, error.empty() ? service + " is not in the list" : error);
    }
    DbaAccount account;
    const bool resolved = StoredAccount(entry, account, error);
    std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    if (!resolved)
        return Unreachable(report, error);
    VerifyRequest request{ConfigFieldText(entry.szDefaultTablespace), ConfigFieldText(entry.szTemporaryTablespace),
                          shippedNames};
    CCatalogInstaller engine;
    ConnectFeedback feedback;
    feedback.failureTextId = str::kCannotConnectToDbms;
    // A container's root is verified (it says "not installed"), not refused.
    feedback.refuseContainerRoot = false;
    const bool connected = engine.ConnectDba(account, feedback);
    WipeAccount(account);
    if (!connected)
        return Unreachable(report, messages.First().empty() ? "cannot connect" : messages.First());
    const bool verified = VerifyCatalog(engine.DbaSession(), request, report);
    if (!verified && !messages.First().empty()) {
        report.findings.front().text += ": " + messages.First();
        report.reason = report.findings.front().text;
    }
    engine.ReleaseDbaSession();
    return verified;
}

} // namespace tamrel
