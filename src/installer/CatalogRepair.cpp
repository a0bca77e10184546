// Repair: what a verify found mended in place, in the order of an installation's steps.
#include "common/HomeDirectory.h"
#include "common/MessageService.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/SingleObjectReader.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogObjectFiles.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/OwnerGrants.h"
#include "installer/RepairWork.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <functional>

using namespace tamrel;

namespace {

const char* const kRole = "TAMREL_MONITORING_ROLE";

bool ExecuteOrShow(COCIStmt& stmt, const std::string& sql) {
    if (db::IsOk(stmt.execute(sql)))
        return true;
    installer::ShowPlain(stmt.getLastError(1));
    return false;
}

} // namespace

bool CCatalogInstaller::Repair(const RepairWork& work) {
    if (!m_pDbaSession) {
        installer::ShowPlain(LoadStr(str::kConnectionNotEstablished));
        return false;
    }
    if (m_pPlan)
        m_pDbaSession->StartRecording(m_pPlan);
    m_strServerVersion = work.label;
    m_report.versionAfter.clear();
    m_report.step = "catalog owner";
    if (!RepairOwnerGrants(work) || AbortRequested())
        return false;
    m_report.step = "system objects";
    if (!RepairSysObjects(work) || AbortRequested())
        return false;
    if (work.NeedsOwner() && !RepairOwnerObjects(work))
        return false;
    m_report.step.clear();
    m_report.versionAfter = m_report.versionBefore;
    return true;
}

bool CCatalogInstaller::RepairOwnerGrants(const RepairWork& work) {
    if (work.ownerSteps.empty())
        return true;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog("Repairing privileges of User TAMREL");
    const int major = m_pDbaSession->m_nMajorVersion;
    for (const OwnerRepairStep& step : work.ownerSteps) {
        // Only the installation's own statements are sent: a name that is not one of its
        // grants, or not a simple tablespace name, never enters SQL.
        const std::string sql =
            step.what == "QUOTA"
                ? (IsSimpleSqlName(step.name) ? "ALTER USER TAMREL QUOTA UNLIMITED ON " + step.name : std::string())
                : OwnerGrantStatement(step.name, major);
        if (sql.empty()) {
            installer::ShowStop("'" + step.name + "' is not among the grants of user TAMREL; it is not repaired.");
            return false;
        }
        AppendLog("  " + sql);
        if (!ExecuteOrShow(stmt, sql))
            return false;
    }
    return true;
}

bool CCatalogInstaller::RepairSysObjects(const RepairWork& work) {
    if (work.sysSteps.empty())
        return true;
    // A view made again is granted to the role only where verify expects it: when it exists.
    const std::string roles =
        QueryFirstValue(m_pDbaSession.get(), "SELECT count(*) FROM sys.dba_roles WHERE role = :role", ":role", kRole);
    if (roles.empty())
        return false;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog("Repairing SysViews and grants on SYS objects");
    for (const SysRepairStep& step : work.sysSteps) {
        if (step.listedName.empty() && step.object.empty()) {
            // A system privilege of the monitoring role: only the two its installation grants.
            if (step.privilege != "ALTER SYSTEM" && step.privilege != "ALTER SESSION") {
                installer::ShowStop("'" + step.privilege +
                                    "' is not a privilege of the monitoring role; it is not "
                                    "granted.");
                return false;
            }
            AppendLog("  Granting " + step.privilege + " to " + step.grantee);
            if (!ExecuteOrShow(stmt, "GRANT " + step.privilege + " TO " + kRole))
                return false;
            continue;
        }
        const std::string& name = step.listedName.empty() ? step.object : step.listedName;
        // Names come from the dictionary and the release's list: only simple ones enter SQL.
        if (!IsSimpleSqlName(name) || (!step.grantee.empty() && !IsSimpleSqlName(step.grantee))) {
            installer::ShowStop("Object name '" + name +
                                "' is not a simple SQL name; it is not placed into any statement.");
            return false;
        }
        if (!step.listedName.empty()) {
            AppendLog("  Creating SysView T" + name);
            if (!ExecuteOrShow(stmt, "CREATE OR REPLACE VIEW sys.t" + name + " AS SELECT * FROM sys." + name))
                return false;
            AppendLog("    Publishing SysView T" + name);
            if (!ExecuteOrShow(stmt, "GRANT SELECT ON sys.t" + name + " TO PUBLIC") ||
                (roles != "0" && !ExecuteOrShow(stmt, "GRANT SELECT ON sys.t" + name + " TO " + kRole)))
                return false;
        } else {
            AppendLog("  Granting " + step.privilege + " on SYS." + name + " to " + step.grantee);
            if (!ExecuteOrShow(stmt, "GRANT " + step.privilege + " ON sys." + name + " TO " + step.grantee))
                return false;
        }
        if (m_bAbort)
            return false;
    }
    return true;
}

bool CCatalogInstaller::RepairOwnerObjects(const RepairWork& work) {
    // The owner's password is the program's setting, as after every installation; it is set
    // again so that the owner's session can be opened.
    m_report.step = "catalog owner";
    std::string password;
    if (!GetCatalogOwnerPassword(password))
        return false;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog("Changing Password for User TAMREL(Don't worry. There's no side-effect)");
    const bool altered = ExecuteOrShow(stmt, "ALTER USER TAMREL IDENTIFIED BY " + password);
    std::fill(password.begin(), password.end(), '\0');
    if (!altered)
        return false;
    m_report.step = "owner connection";
    if (!OpenOwnerSession())
        return false;
    // Each part runs only when it has work, and the report keeps the part that failed.
    const auto part = [this](const char* step, bool needed, const std::function<bool()>& run) {
        if (!needed)
            return true;
        m_report.step = step;
        return run() && !AbortRequested();
    };
    COCISession* owner = m_pOwnerSession.get();
    const bool repaired = part("catalog tables", !work.tables.empty() || !work.indexes.empty(),
                               [&] { return RepairTables(owner, work); }) &&
                          part("catalog views", !work.views.empty(),
                               [&] { return RepairSingleObjects(owner, installer::kCatalogViewFiles, work); }) &&
                          part("PL/SQL objects", !work.units.empty(),
                               [&] { return RepairSingleObjects(owner, installer::kPLSQLObjectFiles, work); }) &&
                          // The version record is written last, as by an installation: a catalog table newer
                          // than it would read as an installation that stopped before its version step. It
                          // holds the shipped version only, which it gets again.
                          part("version record", !work.tables.empty(), [&] {
                              AppendLog("Creating Version Information");
                              return CreateCatalogVersion(owner);
                          });
    ReleaseSession(m_pOwnerSession);
    return repaired;
}

bool CCatalogInstaller::RepairSingleObjects(COCISession* session, const installer::SingleObjectKind& kind,
                                            const RepairWork& work) {
    const bool units = &kind == &installer::kPLSQLObjectFiles;
    AppendLog(units ? "Repairing PL/SQL Objects" : "Repairing Catalog Views");
    const std::string directory = kind.directory + m_strServerVersion + "/";
    DefinitionSearch found = FindDefinitionFiles(HomePath(directory), "*." + m_strServerVersion + ".od");
    if (!found.ok) {
        installer::ShowStop(LoadStr(kind.missingFileMessage));
        return false;
    }
    CSingleObjectBuffer buffer;
    if (!buffer.Allocate(found.LargestSize())) {
        ShowMessage("Out of memory.", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    for (const DefinitionFileEntry& entry : found.files) {
        const std::string key = units ? UnitKeyOfFile(entry.name, m_strServerVersion)
                                      : installer::ToUpper(ObjectNameFromFileName(entry.name));
        if (!(units ? work.units : work.views).count(key))
            continue;
        if (!CreateSingleObject(stmt, kind, entry.name, entry.path.string(), buffer))
            return false;
        if (m_bAbort)
            return false;
    }
    return true;
}
