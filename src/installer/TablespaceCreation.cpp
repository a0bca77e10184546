// The wizard's preparation step: the tablespaces described as new are created before the
// catalog, the existing ones only logged. The command line's install does the same.
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "installer/CCatalogInstaller.h"
#include "installer/InstallerMessages.h"
#include "installer/TablespacePlanner.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace tamrel;

bool CCatalogInstaller::CreateTablespace(TablespaceChoice& choice) {
    if (m_bAbort)
        return false;
    choice.datafile = installer::Trim(choice.datafile);
    std::string sql;
    if (!m_pDbaSession ||
        !BuildCreateTablespaceStatement(choice, m_pDbaSession->m_nMajorVersion, m_pDbaSession->m_nMinorVersion, sql))
        return false;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(m_pDbaSession.get(), false)) || !db::IsOk(stmt.execute(sql))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    return true;
}

bool CCatalogInstaller::PrepareTablespaceChoices(TablespaceChoice& defaultChoice, TablespaceChoice& temporaryChoice) {
    for (TablespaceChoice* choice : {&defaultChoice, &temporaryChoice}) {
        if (choice->existing) {
            AppendLog("Install on existing Tablespace " + choice->name);
            continue;
        }
        SetPhaseText(FormatStr(str::kCreatingTablespace, {choice->name}) + " ...");
        AppendLog("Creating Tablespace '" + choice->name + "'.");
        if (!CreateTablespace(*choice)) {
            SetPhaseText(FormatStr(str::kCreateTablespaceFailed, {choice->name}));
            AppendLog("Tablespace creation failed.");
            installer::ShowPlain(LoadStr(str::kInstallationFailed));
            return false;
        }
        if (choice == &defaultChoice)
            AppendLog("Default Tablespace created.");
    }
    return true;
}
