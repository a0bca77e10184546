// The catalog tables: the statement scripts of Config/Table/ and Config/Table/<label>/.
#include "common/HomeDirectory.h"
#include "db/COCIStmt.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/StatementReader.h"
#include "deffile/SystemError.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace tamrel;
using installer::StartsWithNoCase;

bool CCatalogInstaller::CreateCatalogTables(COCISession* session) {
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    if (!RunTablePass(stmt, "./Config/Table/"))
        return false;
    if (!RunTablePass(stmt, "./Config/Table/" + m_strServerVersion + "/"))
        return false;
    AppendLog("Catalog TABLEs created.");
    return true;
}

bool CCatalogInstaller::RunTablePass(COCIStmt& stmt, const std::string& directory) {
    DefinitionSearch counted = FindDefinitionFiles(HomePath(directory), "*.od");
    if (!counted.ok) {
        ShowSystemError(counted.errorCode);
        return false;
    }
    SetProgressRange(static_cast<int>(counted.files.size()));
    SetProgressPosition(0);
    DefinitionSearch found = FindDefinitionFiles(HomePath(directory), "*.od");
    if (!found.ok) {
        installer::ShowStop(LoadStr(str::kTableFileMissing));
        return false;
    }
    for (const DefinitionFileEntry& entry : found.files) {
        if (!RunTableScript(stmt, directory, entry.name))
            return false;
        StepProgress();
        // Aborts take effect between scripts, never inside one.
        if (m_bAbort)
            return false;
    }
    return true;
}

bool CCatalogInstaller::RunTableScript(COCIStmt& stmt, const std::string& directory, const std::string& fileName) {
    std::string scriptName = ObjectNameFromFileName(fileName);
    FilePtr file = OpenDefinitionFile(HomePath(directory + fileName));
    if (!file) {
        installer::ShowStop(FormatStr(str::kCannotOpenCatalogFile, {fileName}));
        return false;
    }
    std::string statement;
    while (ReadStatement(file.get(), statement)) {
        StatementOutcome outcome = RunTableStatement(stmt, statement, scriptName);
        if (outcome == StatementOutcome::Fail)
            return false;
        if (outcome == StatementOutcome::SkipScript)
            break;
    }
    return true;
}

CCatalogInstaller::StatementOutcome CCatalogInstaller::RunTableStatement(COCIStmt& stmt, std::string statement,
                                                                         const std::string& scriptName) {
    StripStatementTerminators(statement, true);
    if (m_strServerVersion == "10g" && installer::ToLower(statement).find("drop table") != std::string::npos)
        statement += " purge";
    if (statement.compare(0, 3, "--@") == 0) {
        AppendLog("  " + installer::Trim(statement.substr(3)));
    } else {
        int status = stmt.execute(statement);
        if (!db::IsOkOrInfo(status)) {
            int code = stmt.getSQLCode();
            if (StartsWithNoCase(statement, "DROP TABLE ") && code == 942)
                return StatementOutcome::Next;
            if (StartsWithNoCase(statement, "CREATE TABLE tamrel_option") && code == 955)
                return StatementOutcome::Next;
            bool skip = installer::AskYesNoDefaultNo(
                installer::JoinBlankLine({FormatStr(str::kErrorCreatingTable, {scriptName}), stmt.getLastError(1),
                                          LoadStr(str::kAskContinueInstallation)}));
            return skip ? StatementOutcome::SkipScript : StatementOutcome::Fail;
        }
    }
    // Every grant of a script is repeated for the monitoring role.
    if (StartsWithNoCase(statement, "GRANT ")) {
        std::string upper = installer::ToUpper(statement);
        size_t to = upper.find(" TO ");
        if (to != std::string::npos && to > 0) {
            // Without the role (an installation by another administrator than SYS on a
            // database where SYS never installed) there is nothing to repeat the grant for.
            if (!db::IsOk(stmt.execute(upper.substr(0, to + 4) + "TAMREL_MONITORING_ROLE")) &&
                stmt.getSQLCode() != 1917) {
                installer::ShowPlain(stmt.getLastError(1));
                return StatementOutcome::Fail;
            }
        }
    }
    return StatementOutcome::Next;
}
