// Repair of catalog tables: from the table scripts, only the statements that make a missing
// table (its columns, indexes, comments, grants and shipped rows) or a missing index. A
// script's DROP TABLE is never sent, so no table that exists loses a row.
#include "common/HomeDirectory.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/StatementReader.h"
#include "deffile/SystemError.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CCatalogInstaller.h"
#include "installer/InstallerMessages.h"
#include "installer/RepairWork.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <cctype>
#include <vector>

using namespace tamrel;

namespace {

// The words of a statement, upper case, split at blanks and parentheses; a qualified name
// loses its schema ("TAMREL.X" -> "X"), a column its table's dot ("T.C" stays for COMMENT).
std::vector<std::string> Words(const std::string& statement, size_t count) {
    std::vector<std::string> words;
    std::string word;
    for (char c : statement) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == ',') {
            if (!word.empty())
                words.push_back(installer::ToUpper(word));
            word.clear();
            if (words.size() >= count)
                break;
        } else {
            word += c;
        }
    }
    if (!word.empty() && words.size() < count)
        words.push_back(installer::ToUpper(word));
    return words;
}

std::string Unqualified(const std::string& name) {
    std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The table a script statement is about and, for CREATE INDEX, the index; empty for a
// statement a repair never sends (DROP TABLE, anything unknown).
struct Subject {
    std::string table;
    std::string index;
    bool grant = false;
};

Subject SubjectOf(const std::string& statement) {
    const std::vector<std::string> w = Words(statement, 40);
    auto at = [&w](size_t i) { return i < w.size() ? w[i] : std::string(); };
    if (at(0) == "CREATE" && at(1) == "TABLE")
        return {Unqualified(at(2)), {}, false};
    if (at(0) == "CREATE" && (at(1) == "INDEX" || (at(1) == "UNIQUE" && at(2) == "INDEX"))) {
        const size_t name = at(1) == "INDEX" ? 2 : 3;
        return at(name + 1) == "ON" ? Subject{Unqualified(at(name + 2)), Unqualified(at(name)), false} : Subject{};
    }
    if (at(0) == "COMMENT" && at(1) == "ON" && at(2) == "TABLE")
        return {Unqualified(at(3)), {}, false};
    if (at(0) == "COMMENT" && at(1) == "ON" && at(2) == "COLUMN") {
        // TABLE.COLUMN or TAMREL.TABLE.COLUMN: the part before the column.
        std::string name = at(3);
        std::size_t last = name.rfind('.');
        return {last == std::string::npos ? std::string() : Unqualified(name.substr(0, last)), {}, false};
    }
    if (at(0) == "INSERT" && at(1) == "INTO")
        return {Unqualified(at(2)), {}, false};
    if (at(0) == "GRANT")
        for (size_t i = 1; i + 1 < w.size(); ++i)
            if (w[i] == "ON")
                return {Unqualified(w[i + 1]), {}, true};
    return {};
}

} // namespace

bool CCatalogInstaller::RepairTables(COCISession* session, const RepairWork& work) {
    AppendLog("Repairing Catalog Tables");
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(session, false))) {
        installer::ShowPlain(stmt.getLastError(1));
        return false;
    }
    for (const std::string& directory :
         {std::string("./Config/Table/"), "./Config/Table/" + m_strServerVersion + "/"}) {
        DefinitionSearch found = FindDefinitionFiles(HomePath(directory), "*.od");
        if (!found.ok) {
            ShowSystemError(found.errorCode);
            return false;
        }
        for (const DefinitionFileEntry& entry : found.files)
            if (!RepairTableScript(stmt, entry.path.string(), work) || m_bAbort)
                return false;
    }
    // The shipped rows of a table made again become visible to every session.
    if (!db::IsOkOrInfo(session->commit(0))) {
        installer::ShowPlain(session->getLastError(1));
        return false;
    }
    return true;
}

bool CCatalogInstaller::RepairTableScript(COCIStmt& stmt, const std::string& path, const RepairWork& work) {
    FilePtr file = OpenDefinitionFile(path);
    if (!file) {
        installer::ShowStop(FormatStr(str::kCannotOpenCatalogFile, {path}));
        return false;
    }
    std::string statement;
    while (ReadStatement(file.get(), statement)) {
        StripStatementTerminators(statement, true);
        if (statement.compare(0, 3, "--@") == 0)
            continue;
        const Subject subject = SubjectOf(statement);
        const bool newTable = !subject.table.empty() && work.tables.count(subject.table);
        const bool newIndex = !subject.index.empty() && work.indexes.count(subject.index);
        if (!newTable && !newIndex)
            continue;
        if (!subject.index.empty())
            AppendLog("  Creating Index " + subject.index);
        else if (installer::StartsWithNoCase(statement, "CREATE TABLE"))
            AppendLog("  Creating Table " + subject.table);
        if (!db::IsOkOrInfo(stmt.execute(statement))) {
            installer::ShowPlain(stmt.getLastError(1));
            return false;
        }
        // As in an installation, every grant is repeated for the monitoring role, where it exists.
        if (subject.grant) {
            const std::string upper = installer::ToUpper(statement);
            const size_t to = upper.find(" TO ");
            if (to != std::string::npos &&
                !db::IsOk(stmt.execute(upper.substr(0, to + 4) + "TAMREL_MONITORING_ROLE")) &&
                stmt.getSQLCode() != 1917) {
                installer::ShowPlain(stmt.getLastError(1));
                return false;
            }
        }
    }
    return true;
}
