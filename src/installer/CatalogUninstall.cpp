// Removal of the catalog from one database.
#include "installer/CatalogUninstall.h"

#include "db/COCIStmt.h"
#include "installer/CatalogState.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "installer/SysObjectList.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace tamrel {
namespace {

const char* const kOwner = "TAMREL";
const char* const kRole = "TAMREL_MONITORING_ROLE";
const char* const kVersionTable = "TAMREL_CATALOG_VERSION";

std::string JoinNames(const std::set<std::string>& names) {
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The first column of every row of a query with one optional bind.
bool QueryColumn(COCISession* session, const std::string& sql, std::vector<std::string>& values,
                 const char* placeholder = nullptr, const std::string& value = {}) {
    return RunDictionaryQuery(
        session, sql,
        [&values](const QueryRow& row) {
            if (!row.empty())
                values.push_back(row[0]);
            return true;
        },
        placeholder, value);
}

bool ReadOwner(COCISession* session, UninstallPlan& plan) {
    return RunDictionaryQuery(session,
                              "SELECT default_tablespace, temporary_tablespace FROM sys.dba_users WHERE username = "
                              "'TAMREL'",
                              [&plan](const QueryRow& row) {
                                  plan.ownerExists = true;
                                  plan.defaultTablespace = row.size() > 0 ? row[0] : "";
                                  plan.temporaryTablespace = row.size() > 1 ? row[1] : "";
                                  return false;
                              });
}

bool ReadRole(COCISession* session, UninstallPlan& plan) {
    std::vector<std::string> roles;
    if (!QueryColumn(session, "SELECT role FROM sys.dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'", roles))
        return false;
    plan.roleExists = !roles.empty();
    return true;
}

// The listed views SYS.T<name> that exist, in list order.
bool ReadSysViews(COCISession* session, const std::string& label, std::vector<std::string>& views) {
    std::vector<std::string> listed;
    if (!installer::ReadSysObjectNames(installer::SysObjectKind::Views, label, listed))
        return false;
    std::vector<std::string> existing;
    if (!QueryColumn(session,
                     "SELECT object_name FROM sys.dba_objects WHERE owner = 'SYS' AND object_type = 'VIEW' AND "
                     "object_name LIKE 'T%'",
                     existing))
        return false;
    std::set<std::string> present(existing.begin(), existing.end());
    for (const auto& name : listed)
        if (present.count("T" + name) && std::find(views.begin(), views.end(), "T" + name) == views.end())
            views.push_back("T" + name);
    return true;
}

bool ReadPublicGrants(COCISession* session, const std::string& label, std::vector<std::string>& grants) {
    std::vector<std::string> packages;
    if (!installer::ReadSysObjectNames(installer::SysObjectKind::Packages, label, packages))
        return false;
    std::set<std::string> granted;
    if (!RunDictionaryQuery(session,
                            "SELECT table_name, privilege FROM sys.dba_tab_privs WHERE grantee = 'PUBLIC' AND owner = "
                            "'SYS'",
                            [&granted](const QueryRow& row) {
                                if (row.size() > 1 && row[1] == "EXECUTE")
                                    granted.insert(row[0]);
                                return true;
                            }))
        return false;
    for (const auto& name : packages) {
        std::string grant = "EXECUTE ON SYS." + name;
        if (granted.count(name) && std::find(grants.begin(), grants.end(), grant) == grants.end())
            grants.push_back(grant);
    }
    return true;
}

// The owners other than TAMREL of the rows `sql` returns for tablespace `name`. A view
// the release does not have (ORA-00942) holds nothing; any other failure is shown.
bool OtherOwners(COCISession* session, const std::string& sql, const std::string& name, bool viewMayBeMissing,
                 std::set<std::string>& others) {
    std::vector<std::string> owners;
    std::string error;
    if (!RunQuietQuery(
            session, sql,
            [&owners](const QueryRow& row) {
                if (!row.empty())
                    owners.push_back(row[0]);
                return true;
            },
            error, ":ts", name)) {
        if (viewMayBeMissing && error.find("ORA-00942") != std::string::npos)
            return true;
        installer::ShowPlain(error);
        return false;
    }
    for (const auto& owner : owners)
        if (owner != kOwner)
            others.insert(owner);
    return true;
}

// Why `name` must stay; empty when only the catalog owner uses it. `defaults` holds the
// database's default tablespaces (DATABASE_PROPERTIES, 9i on). Segments are not enough:
// from 11.2 a table, its indexes and LOBs have none until the first row, so the
// tablespace columns of the object views count as well.
bool KeepReason(COCISession* session, const std::string& name, const std::set<std::string>& defaults,
                std::string& reason) {
    if (installer::EqualsNoCase(name, "SYSTEM") || installer::EqualsNoCase(name, "SYSAUX")) {
        reason = "a system tablespace";
        return true;
    }
    if (defaults.count(name)) {
        reason = "a default tablespace of the database";
        return true;
    }
    std::string exact;
    if (!ExactSqlIdentifier(name, exact)) {
        reason = "its name cannot be written exactly in a statement";
        return true;
    }
    std::set<std::string> others;
    if (!OtherOwners(session, "SELECT owner FROM sys.dba_segments WHERE tablespace_name = :ts", name, false, others))
        return false;
    if (!others.empty()) {
        reason = "it holds segments of " + JoinNames(others);
        return true;
    }
    struct ObjectView {
        const char* sql;
        bool mayBeMissing; // LOBs and partitions came with later releases
    };
    static const ObjectView kViews[] = {
        {"SELECT owner FROM sys.dba_tables WHERE tablespace_name = :ts", false},
        {"SELECT owner FROM sys.dba_indexes WHERE tablespace_name = :ts", false},
        {"SELECT owner FROM sys.dba_lobs WHERE tablespace_name = :ts", true},
        {"SELECT table_owner FROM sys.dba_tab_partitions WHERE tablespace_name = :ts", true},
        {"SELECT index_owner FROM sys.dba_ind_partitions WHERE tablespace_name = :ts", true},
        {"SELECT table_owner FROM sys.dba_lob_partitions WHERE tablespace_name = :ts", true}};
    for (const auto& view : kViews)
        if (!OtherOwners(session, view.sql, name, view.mayBeMissing, others))
            return false;
    if (!others.empty()) {
        reason = "it holds objects of " + JoinNames(others);
        return true;
    }
    std::vector<std::string> users;
    if (!QueryColumn(session, "SELECT username FROM sys.dba_users WHERE default_tablespace = :ts", users, ":ts",
                     name) ||
        !QueryColumn(session, "SELECT username FROM sys.dba_users WHERE temporary_tablespace = :ts", users, ":ts",
                     name))
        return false;
    for (const auto& user : users)
        if (user != kOwner)
            others.insert(user);
    if (!others.empty())
        reason = "it is assigned to the users " + JoinNames(others);
    return true;
}

bool PlanTablespaces(COCISession* session, int major, UninstallPlan& plan) {
    std::set<std::string>& defaults = plan.databaseDefaults;
    if (major >= 9 && !RunDictionaryQuery(session, "SELECT property_name, property_value FROM sys.database_properties",
                                          [&defaults](const QueryRow& row) {
                                              if (row.size() > 1 && (row[0] == "DEFAULT_TEMP_TABLESPACE" ||
                                                                     row[0] == "DEFAULT_PERMANENT_TABLESPACE"))
                                                  defaults.insert(row[1]);
                                              return true;
                                          }))
        return false;
    std::vector<std::string> names;
    for (const auto& name : {plan.defaultTablespace, plan.temporaryTablespace})
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const auto& name : names) {
        std::string reason;
        if (!KeepReason(session, name, defaults, reason))
            return false;
        if (!reason.empty()) {
            plan.keptTablespaces.push_back({name, reason});
            continue;
        }
        // The statement names exactly the tablespace that was checked ("tamrel_ts" stays
        // lower-case); KeepReason kept every name that has no exact form.
        std::string exact;
        ExactSqlIdentifier(name, exact);
        if (major >= 9) {
            plan.statements.push_back(
                {"DROP TABLESPACE " + exact + " INCLUDING CONTENTS AND DATAFILES", "tablespace " + name, name});
            continue;
        }
        // The data files of an older server stay behind: name them for the administrator
        // (temporary files came with 8i).
        if (!QueryColumn(session, "SELECT file_name FROM sys.dba_data_files WHERE tablespace_name = :ts",
                         plan.datafilesLeft, ":ts", name))
            return false;
        if (plan.label == "8i" &&
            !QueryColumn(session, "SELECT file_name FROM sys.dba_temp_files WHERE tablespace_name = :ts",
                         plan.datafilesLeft, ":ts", name))
            return false;
        plan.statements.push_back({"DROP TABLESPACE " + exact + " INCLUDING CONTENTS", "tablespace " + name, name});
    }
    return true;
}

long long CountRows(COCISession* session, const std::string& table) {
    std::string exact, error, count;
    if (!ExactSqlIdentifier(table, exact))
        return -1;
    if (!RunQuietQuery(
            session, std::string("SELECT count(*) FROM ") + kOwner + "." + exact,
            [&count](const QueryRow& row) {
                count = row.empty() ? "" : row[0];
                return false;
            },
            error))
        return -1;
    return count.empty() ? -1 : std::atoll(count.c_str());
}

// Whether the schema is the catalog's, what in it the catalog does not make, and which
// option tables (kept by every installation) hold rows.
bool ReadSchema(COCISession* session, const std::string& label, UninstallPlan& plan) {
    CatalogState state;
    if (!ReadCatalogState(session, label, state))
        return false;
    plan.catalogFound = state.owned.count(kVersionTable) > 0;
    for (const auto& [name, type] : ObjectsNotInCatalog(state))
        plan.foreignObjects.push_back({type, name, type == "TABLE" ? CountRows(session, name) : -1});
    for (const auto& name : state.expected) {
        auto owned = state.owned.find(name);
        if (owned == state.owned.end() || owned->second != "TABLE" ||
            !installer::StartsWithNoCase(name, "TAMREL_OPTION"))
            continue;
        const long long rows = CountRows(session, name);
        if (rows != 0)
            plan.optionRows.push_back({"TABLE", name, rows});
    }
    return true;
}

} // namespace

bool PlanUninstall(COCISession* session, const std::string& label, int major, bool dropTablespaces,
                   UninstallPlan& plan) {
    plan = {};
    plan.label = label;
    plan.major = major;
    std::vector<std::string> views;
    if (!ReadOwner(session, plan) || !ReadRole(session, plan) || !ReadSysViews(session, label, views) ||
        !ReadPublicGrants(session, label, plan.publicGrants))
        return false;
    if (plan.ownerExists && !ReadSchema(session, label, plan))
        return false;
    // The owner first: its views and units use the SYS views and the role's grants.
    if (plan.ownerExists)
        plan.statements.push_back({std::string("DROP USER ") + kOwner + " CASCADE", "user TAMREL and its objects", {}});
    if (plan.roleExists)
        plan.statements.push_back({std::string("DROP ROLE ") + kRole, std::string("role ") + kRole, {}});
    for (const auto& view : views)
        plan.statements.push_back({"DROP VIEW SYS." + view, "view SYS." + view, {}});
    plan.tablespacesConsidered = dropTablespaces;
    if (dropTablespaces && plan.ownerExists && !PlanTablespaces(session, major, plan))
        return false;
    return true;
}

std::string UninstallForceReason(const UninstallPlan& plan) {
    if (!plan.ownerExists)
        return {};
    if (!plan.catalogFound)
        return std::string("the user ") + kOwner + " has no table " + kVersionTable +
               ": it is not a Tamrel catalog, or its first installation did not finish";
    if (!plan.foreignObjects.empty() && !plan.optionRows.empty())
        return std::string("the schema ") + kOwner +
               " holds objects the catalog does not make, and option tables with rows";
    if (!plan.foreignObjects.empty())
        return std::string("the schema ") + kOwner + " holds objects the catalog does not make";
    if (!plan.optionRows.empty())
        return "option tables hold rows that an installation keeps and a removal loses";
    return {};
}

bool RunUninstall(COCISession* session, const UninstallPlan& plan, UninstallRun& run) {
    run = {};
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    for (const auto& statement : plan.statements) {
        // The prompt may have waited: an object created in the tablespace since counts.
        if (!statement.tablespace.empty()) {
            std::string reason;
            if (!KeepReason(session, statement.tablespace, plan.databaseDefaults, reason))
                return false;
            if (!reason.empty()) {
                run.keptAtRun.push_back({statement.tablespace, reason});
                ++run.done;
                continue;
            }
        }
        if (!db::IsOk(stmt.execute(statement.sql))) {
            installer::ShowPlain(stmt.getLastError(1));
            return false;
        }
        run.removed.push_back(statement.what);
        ++run.done;
    }
    return true;
}

} // namespace tamrel
