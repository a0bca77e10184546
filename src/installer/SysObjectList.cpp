// The name-list pass shared by the SYS views and the SYS packages: one listed name after
// the other, with its log lines, statements and progress.
#include "installer/SysObjectList.h"
#include "common/HomeDirectory.h"
#include "db/COCIStmt.h"
#include "deffile/NameListReader.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DefinitionNames.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <utility>
#include <vector>

using namespace tamrel;

namespace {

// The statements for one listed name, with the log line that precedes each.
struct NameStatements {
    std::vector<std::pair<std::string, std::string>> steps; // log line (may be empty), statement
};

NameStatements ViewStatements(const std::string& name, bool sys) {
    NameStatements out;
    out.steps.push_back(
        {"  Creating SysView T" + name, "CREATE OR REPLACE VIEW sys.t" + name + " AS SELECT * FROM sys." + name});
    out.steps.push_back({"    Publishing SysView T" + name, "GRANT SELECT ON sys.t" + name + " TO PUBLIC"});
    if (sys)
        out.steps.push_back({"", "GRANT SELECT ON sys.t" + name + " TO TAMREL_MONITORING_ROLE"});
    return out;
}

NameStatements PackageStatements(const std::string& name, bool sys) {
    NameStatements out;
    out.steps.push_back({"  Publishing Package " + name, "GRANT EXECUTE ON sys." + name + " TO PUBLIC"});
    if (sys)
        out.steps.push_back({"", "GRANT EXECUTE ON sys." + name + " TO TAMREL_MONITORING_ROLE"});
    return out;
}

} // namespace

bool CCatalogInstaller::PublishSysObjects(COCISession* session, bool views) {
    std::string list = installer::SysObjectListPath(
        views ? installer::SysObjectKind::Views : installer::SysObjectKind::Packages, m_strServerVersion);
    FilePtr file = OpenDefinitionFile(HomePath(list));
    if (!file) {
        installer::ShowStop(LoadStr(views ? str::kSysViewFileMissing : str::kSysPackageFileMissing));
        return false;
    }
    // These two lists keep leading blanks as part of the name.
    CNameListReader names(file.get(), false);
    int count = names.Count();
    if (count == 0)
        return true;
    SetPhaseText(LoadStr(views ? str::kCreatingSysViews : str::kPublishingSysPackages));
    AppendLog(views ? "Creating SysViews" : "Publishing SysPackages");
    SetProgressRange(count);
    SetProgressPosition(0);

    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    bool sys = DbaIsSys();
    std::string name;
    while (names.Next(name)) {
        if (!installer::CheckDefinitionName(*this, name, list.substr(2)))
            return false;
        NameStatements work = views ? ViewStatements(name, sys) : PackageStatements(name, sys);
        for (const auto& [logLine, sql] : work.steps) {
            if (!logLine.empty())
                AppendLog(logLine);
            if (!db::IsOk(stmt.execute(sql))) {
                installer::ShowPlain(stmt.getLastError(1));
                return false;
            }
        }
        StepProgress();
        if (m_bAbort)
            break;
    }
    file.reset();
    if (m_bAbort)
        return false;
    AppendLog(views ? "SysViews created." : "SysPackages published.");
    return true;
}

namespace tamrel::installer {

std::string SysObjectListPath(SysObjectKind kind, const std::string& label) {
    return kind == SysObjectKind::Views ? "./Config/View/sysview." + label + ".od"
                                        : "./Config/PLSQL/SysPackage." + label + ".od";
}

bool ReadSysObjectNames(SysObjectKind kind, const std::string& label, std::vector<std::string>& names) {
    const std::string list = SysObjectListPath(kind, label);
    FilePtr file = OpenDefinitionFile(HomePath(list));
    if (!file) {
        ShowStop(LoadStr(kind == SysObjectKind::Views ? str::kSysViewFileMissing : str::kSysPackageFileMissing));
        return false;
    }
    // As in the installation: leading blanks stay part of the name (and make it refused).
    CNameListReader reader(file.get(), false);
    std::string name;
    while (reader.Next(name)) {
        if (!IsSimpleSqlName(name)) {
            ShowStop("Object name '" + name + "' of " + list.substr(2) +
                     " is not a simple SQL name; it is not placed into any statement.");
            return false;
        }
        names.push_back(name);
    }
    return true;
}

} // namespace tamrel::installer
