// The catalog version record: TAMREL.TAMREL_CATALOG_VERSION re-created with one row.
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogVerify.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace tamrel;
using installer::JoinBlankLine;
using installer::ShowStop;

namespace {

const char* const kVersionTable = "TAMREL.TAMREL_CATALOG_VERSION";

// The step's message built with the statement's error text and the closing line.
bool FailWithError(COCIStmt& stmt, int messageId) {
    ShowStop(JoinBlankLine(
        {FormatStr(messageId, {kVersionTable}), stmt.getLastError(1), LoadStr(str::kCannotContinueInstallation)}));
    return false;
}

} // namespace

bool CCatalogInstaller::CreateCatalogVersion(COCISession* session) {
    if (m_bAbort)
        return false;
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    if (session->isSchemaAvailable("TAMREL", "TAMREL_CATALOG_VERSION", false)) {
        std::string drop = "drop table tamrel.tamrel_catalog_version ";
        if (m_strServerVersion == "10g")
            drop += " purge";
        if (!db::IsOkOrInfo(stmt.execute(drop)) && stmt.getSQLCode() != 942)
            return FailWithError(stmt, str::kErrorDroppingTable);
    }
    if (!db::IsOkOrInfo(stmt.execute("create table tamrel.tamrel_catalog_version (product_name varchar(16), "
                                     "catalog_version varchar(64))storage(initial 4k next 4k) ")))
        return FailWithError(stmt, str::kErrorCreatingTable);
    if (!db::IsOkOrInfo(stmt.execute("grant select on tamrel.tamrel_catalog_version to public")))
        return FailWithError(stmt, str::kErrorGrantingTable);
    if (!db::IsOkOrInfo(stmt.execute("lock table tamrel.tamrel_catalog_version in exclusive mode nowait"))) {
        ShowStop(JoinBlankLine({LoadStr(str::kVersionTableLocked), LoadStr(str::kCannotContinueInstallation)}));
        return false;
    }
    if (!db::IsOkOrInfo(stmt.execute("delete from tamrel.tamrel_catalog_version")))
        return FailWithError(stmt, str::kErrorUpdatingTable);
    const std::string version = ShippedCatalogVersion();
    std::string insert =
        FormatText("insert into tamrel.tamrel_catalog_version (catalog_version) values('%s')", {version});
    if (!db::IsOkOrInfo(stmt.execute(insert)))
        return FailWithError(stmt, str::kErrorUpdatingTable);
    if (!db::IsOkOrInfo(session->commit(0))) {
        // The commit is the session's: its error text, not the statement's stale one.
        ShowStop(JoinBlankLine({FormatStr(str::kErrorUpdatingTable, {kVersionTable}), session->getLastError(1),
                                LoadStr(str::kCannotContinueInstallation)}));
        return false;
    }
    m_report.versionAfter = version;
    AppendLog("Version Information created.");
    return true;
}
