// The monitoring role: SELECT on the objects of Config/mr.od, ALTER SYSTEM and ALTER SESSION.
#include "common/HomeDirectory.h"
#include "db/COCIStmt.h"
#include "db/CRowAttribute.h"
#include "deffile/NameListReader.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DefinitionNames.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <cstdlib>

using namespace tamrel;
using installer::ShowPlain;

namespace {

const char* const kRole = "TAMREL_MONITORING_ROLE";

} // namespace

bool CCatalogInstaller::CreateMonitoringRole(COCISession* session) {
    FilePtr file = OpenDefinitionFile(HomePath("./Config/mr.od"));
    if (!file) {
        installer::ShowStop(LoadStr(str::kRoleFileMissing));
        return false;
    }
    CNameListReader names(file.get(), true);
    int count = names.Count();
    if (count == 0)
        return true;
    SetProgressRange(count);
    SetProgressPosition(0);

    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    CRowAttribute row;
    std::string error;
    if (!row.retrieve(session, "select count(*) from dba_roles where role = 'TAMREL_MONITORING_ROLE'", nullptr, false,
                      nullptr, &error) &&
        !error.empty()) {
        ShowPlain(error);
        return false;
    }
    bool update = std::atoi(row.getValue(0).c_str()) == 1;
    if (update) {
        SetPhaseText(FormatStr(str::kUpdatingRole, {kRole}));
        AppendLog("Updating Role TAMREL_MONITORING_ROLE");
    } else {
        SetPhaseText(FormatStr(str::kCreatingRole, {kRole}));
        AppendLog("Creating Role TAMREL_MONITORING_ROLE");
        if (!db::IsOk(stmt.execute("create role TAMREL_MONITORING_ROLE"))) {
            ShowPlain(stmt.getLastError(1));
            return false;
        }
    }
    names.Rewind();
    std::string name;
    while (names.Next(name)) {
        if (!installer::CheckDefinitionName(*this, name, "Config/mr.od"))
            return false;
        if (!db::IsOk(stmt.execute("GRANT SELECT ON " + name + " TO TAMREL_MONITORING_ROLE"))) {
            ShowPlain(stmt.getLastError(1));
            return false;
        }
        // A dynamic performance view comes with its cluster-wide twin, which older
        // servers lack: that grant may fail.
        if (name.compare(0, 2, "V_") == 0)
            stmt.execute("GRANT SELECT ON G" + name + " TO TAMREL_MONITORING_ROLE");
        StepProgress();
        if (m_bAbort)
            break;
    }
    file.reset();
    if (m_bAbort)
        return false;
    if (!db::IsOk(stmt.execute("GRANT ALTER SYSTEM, ALTER SESSION TO TAMREL_MONITORING_ROLE"))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog(update ? "role updated." : "role created.");
    return true;
}
