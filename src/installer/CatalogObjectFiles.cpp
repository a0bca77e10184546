// The pass shared by the catalog views and the PL/SQL units: one object per file of
// Config/<View|PLSQL>/<label>/, each created and then granted.
#include "installer/CatalogObjectFiles.h"

#include "common/HomeDirectory.h"
#include "common/MessageService.h"
#include "db/COCIStmt.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/SingleObjectReader.h"
#include "deffile/SystemError.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DefinitionNames.h"
#include "installer/InstallerMessages.h"
#include "res/StringTable.h"

using namespace tamrel;
using installer::ShowPlain;

bool CCatalogInstaller::CreateSingleObjects(COCISession* session, const installer::SingleObjectKind& kind) {
    std::string directory = kind.directory + m_strServerVersion + "/";
    std::string pattern = "*." + m_strServerVersion + ".od";
    DefinitionSearch counted = FindDefinitionFiles(HomePath(directory), pattern);
    if (!counted.ok) {
        ShowSystemError(counted.errorCode);
        return false;
    }
    SetProgressRange(static_cast<int>(counted.files.size()));
    SetProgressPosition(0);
    CSingleObjectBuffer buffer;
    if (!buffer.Allocate(counted.LargestSize())) {
        ShowMessage("Out of memory.", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    DefinitionSearch found = FindDefinitionFiles(HomePath(directory), pattern);
    if (!found.ok) {
        installer::ShowStop(LoadStr(kind.missingFileMessage));
        return false;
    }
    for (const DefinitionFileEntry& entry : found.files) {
        if (!CreateSingleObject(stmt, kind, entry.name, entry.path.string(), buffer))
            return false;
        StepProgress();
        if (m_bAbort)
            break;
    }
    if (m_bAbort)
        return false;
    AppendLog(kind.doneLog);
    return true;
}

bool CCatalogInstaller::CreateSingleObject(COCIStmt& stmt, const installer::SingleObjectKind& kind,
                                           const std::string& fileName, const std::string& path,
                                           CSingleObjectBuffer& buffer) {
    std::string name = installer::ToUpper(ObjectNameFromFileName(fileName));
    // The name goes into the GRANT below; the file is not even read when it is unsafe.
    if (!installer::CheckDefinitionName(*this, name,
                                        std::string(kind.directory + 2) + m_strServerVersion + "/" + fileName))
        return false;
    AppendLog(kind.creatingLog + name);
    FilePtr file = OpenDefinitionFile(path);
    if (!file) {
        installer::ShowStop(LoadStr(kind.missingFileMessage));
        return false;
    }
    if (buffer.Read(file.get()) == 0) {
        installer::ShowStop(LoadStr(kind.unreadableFileMessage));
        return false;
    }
    file.reset();
    std::string statement = buffer.Text();
    if (kind.foldCrLf)
        ReplaceCrLfWithLf(statement);
    StripStatementTerminators(statement, kind.stripSemicolons);
    // Success with information means a unit compiled with errors: not a usable object.
    if (!db::IsOk(stmt.execute(statement))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    AppendLog(kind.publishingLog + name);
    std::string grant = std::string("GRANT ") + kind.privilege + " ON TAMREL." + name;
    if (!db::IsOk(stmt.execute(grant + " TO PUBLIC")) ||
        (DbaIsSys() && !db::IsOk(stmt.execute(grant + " TO TAMREL_MONITORING_ROLE")))) {
        ShowPlain(stmt.getLastError(1));
        return false;
    }
    return true;
}
