// The catalog owner user TAMREL: existence test, creation or update, tablespaces, privileges.
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>

using namespace tamrel;
using installer::ShowPlain;

bool CCatalogInstaller::CatalogOwnerExists() {
    COCIStmt stmt;
    auto failed = [&stmt] {
        ShowPlain(stmt.getLastError(1));
        stmt.shutDown();
        return false;
    };
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false)))
        return failed();
    if (!db::IsOk(stmt.prepare("SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'")))
        return failed();
    if (!db::IsOk(stmt.execute(0, 0, nullptr, nullptr, 0)))
        return failed();
    if (!db::IsOk(stmt.autoDefine()))
        return failed();
    if (!db::IsOk(stmt.fetch(1)))
        return failed();
    COCIDefineList* column = stmt.getDefineList();
    std::string count = column ? column->toString(nullptr, nullptr) : std::string();
    stmt.shutDown();
    return count != "0";
}

namespace {

// Shows the error text of a failed statement (scrubbed of the password by ShowPlain).
bool ExecuteOrShow(COCIStmt& stmt, const std::string& sql) {
    if (db::IsOk(stmt.execute(sql)))
        return true;
    ShowPlain(stmt.getLastError(1));
    return false;
}

} // namespace

bool CCatalogInstaller::CreateCatalogOwner() {
    if (m_bAbort)
        return false;
    std::string password;
    if (!GetCatalogOwnerPassword(password))
        return false;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog("Checking existence of User TAMREL");
    if (!CatalogOwnerExists()) {
        SetPhaseText(LoadStr(str::kCreatingUser) + " ...");
        AppendLog(std::string("Creating user '") + "TAMREL" + "'.");
        bool created = ExecuteOrShow(stmt, "CREATE USER TAMREL IDENTIFIED BY " + password);
        std::fill(password.begin(), password.end(), '\0');
        if (!created) {
            AppendLog("User creation failed.");
            ShowPlain(LoadStr(str::kInstallationFailed));
            return false;
        }
        AppendLog("User TAMREL created.");
    } else {
        AppendLog("User TAMREL Already Exists");
        AppendLog("Changing Password for User TAMREL(Don't worry. There's no side-effect)");
        bool altered = ExecuteOrShow(stmt, "ALTER USER TAMREL IDENTIFIED BY " + password);
        std::fill(password.begin(), password.end(), '\0');
        if (!altered) {
            AppendLog("Alter User failed.");
            ShowPlain(LoadStr(str::kInstallationFailed));
            return false;
        }
    }

    AppendLog("Setting Default and temporary tablespace");
    // Typed names enter the statement as identifiers: anything but a simple name stays out.
    if (!IsSimpleSqlName(m_strDefaultTablespace) || !IsSimpleSqlName(m_strTemporaryTablespace)) {
        const std::string& bad =
            IsSimpleSqlName(m_strDefaultTablespace) ? m_strTemporaryTablespace : m_strDefaultTablespace;
        ShowPlain("Tablespace name '" + bad +
                  "' is not a simple SQL name (a letter followed by letters, digits, _, $ or #); "
                  "the tablespaces of user TAMREL were not changed.");
    } else if (!db::IsOk(stmt.execute("ALTER USER TAMREL DEFAULT TABLESPACE " + m_strDefaultTablespace +
                                      " TEMPORARY TABLESPACE " + m_strTemporaryTablespace))) {
        ShowPlain(stmt.getLastError(1));
    } else if (m_pDbaSession->m_nMajorVersion >= 12 &&
               !db::IsOk(stmt.execute("ALTER USER TAMREL QUOTA UNLIMITED ON " + m_strDefaultTablespace))) {
        // From release 12 on, RESOURCE no longer brings UNLIMITED TABLESPACE: without a
        // quota the catalog owner could not create a single table.
        ShowPlain(stmt.getLastError(1));
    }

    AppendLog("Granting Privilege - Step 1");
    if (!ExecuteOrShow(stmt, "GRANT RESOURCE, CONNECT, CREATE TABLE, CREATE VIEW, CREATE ANY PROCEDURE TO TAMREL"))
        return false;
    AppendLog("Granting Privilege - Step 2");
    if (!ExecuteOrShow(stmt, "GRANT SELECT ANY TABLE TO TAMREL WITH ADMIN OPTION"))
        return false;
    if (m_pDbaSession->m_nMajorVersion < 9)
        return true;
    AppendLog("Granting Privilege for Oracle 9i specific");
    return ExecuteOrShow(stmt, "GRANT SELECT ANY DICTIONARY TO TAMREL WITH ADMIN OPTION");
}
