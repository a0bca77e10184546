#include "installer/TablespacePlanner.h"

#include "common/MessageService.h"
#include "installer/DatabaseStorage.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>

namespace tamrel {

bool CTablespacePlanner::FillTablespaceList(bool temporary) {
    std::vector<std::string> listed;
    std::set<std::string> excluded;
    bool ok = RunDictionaryQuery(m_pSession, "SELECT tablespace_name, contents FROM sys.dba_tablespaces ",
                                 [&](const QueryRow& row) {
                                     std::string name = row.empty() ? std::string() : row[0];
                                     std::string contents = row.size() > 1 ? row[1] : std::string();
                                     bool offered = name != "SYSTEM" && name != "RBS" &&
                                                    (temporary || (name != "TEMP" && contents == "PERMANENT"));
                                     if (offered)
                                         listed.push_back(name);
                                     else
                                         excluded.insert(name);
                                     return true;
                                 });
    std::sort(listed.begin(), listed.end());
    m_listed = std::move(listed);
    m_excluded = std::move(excluded);
    return ok;
}

bool CTablespacePlanner::IsListedTablespace(const std::string& name) const {
    return std::any_of(m_listed.begin(), m_listed.end(),
                       [&name](const std::string& entry) { return installer::EqualsNoCase(entry, name); });
}

std::string CTablespacePlanner::GetFirstDatafile(const std::string& name) {
    return QueryFirstValue(m_pSession,
                           "SELECT file_name FROM sys.dba_data_files where tablespace_name = :ts and rownum = 1 ",
                           ":ts", name);
}

std::string CTablespacePlanner::GetOwnerDefaultTablespace() {
    return QueryFirstValue(m_pSession, "SELECT default_tablespace FROM sys.dba_users where username = 'TAMREL'");
}

std::string CTablespacePlanner::SuggestTemporaryTablespace() {
    bool hadRow = false;
    std::string answer;
    bool ok = RunDictionaryQuery(m_pSession, "SELECT temporary_tablespace FROM sys.dba_users where username = 'TAMREL'",
                                 [&](const QueryRow& row) {
                                     hadRow = true;
                                     answer = row.empty() ? std::string() : row[0];
                                     return false;
                                 });
    if (!ok || hadRow)
        return answer;
    return QueryFirstValue(
        m_pSession,
        "SELECT tablespace_name FROM sys.dba_tablespaces where tablespace_name = 'TEMP' union all SELECT "
        "tablespace_name FROM sys.dba_tablespaces where tablespace_name = 'TEMPORARY' union all SELECT "
        "tablespace_name FROM sys.dba_tablespaces where tablespace_name = 'TMP' union all SELECT tablespace_name "
        "FROM sys.dba_tablespaces where tablespace_name like '%TEMP%' union all SELECT tablespace_name FROM "
        "sys.dba_tablespaces where tablespace_name like '%TMP%' ");
}

std::string CTablespacePlanner::ProposeTablespace(bool temporary) {
    std::string name = temporary ? SuggestTemporaryTablespace() : GetOwnerDefaultTablespace();
    return name.empty() ? "TOOLS" : name;
}

bool CTablespacePlanner::IsDatafileInDatabase(const std::string& path, bool& inDatabase) {
    bool hadRow = false;
    bool ok = RunDictionaryQuery(
        m_pSession, "SELECT count(1) FROM sys.dba_data_files where file_name = :file_name",
        [&](const QueryRow& row) {
            hadRow = true;
            inDatabase = row.empty() || row[0] != "0";
            return false;
        },
        ":file_name", path);
    if (ok && !hadRow)
        installer::ShowPlain("The data file query returned no row.");
    return ok && hadRow;
}

std::string CTablespacePlanner::ProposeDatafile(const std::string& name) {
    return tamrel::ProposeDatafile(ReadDatabaseStorage(m_pSession), GetFirstDatafile("SYSTEM"),
                                   installer::ToUpper(name));
}

bool CTablespacePlanner::ValidateChoice(TablespaceChoice& choice) {
    choice.datafile = installer::Trim(choice.datafile);
    if (!IsSimpleSqlName(choice.name)) {
        installer::ShowPlain("Tablespace name '" + choice.name +
                             "' is not a simple SQL name (a letter followed by letters, digits, _, $ or #).");
        return false;
    }
    bool existing = IsListedTablespace(choice.name);
    if (!existing && !choice.datafile.empty() && !IsUsableDatafileName(choice.datafile))
        return false;
    choice.name = installer::ToUpper(choice.name);
    if (m_excluded.count(choice.name)) {
        installer::ShowPlain(FormatStr(str::kCannotCreateObjectOnTablespace, {choice.name}));
        return false;
    }
    choice.existing = existing;
    if (existing)
        return true;
    // The forms are checked before any value reaches the server.
    std::string sql;
    if (!BuildCreateTablespaceStatement(choice, 10, 0, sql))
        return false;
    if (std::string refusal = DatafileRefusal(ReadDatabaseStorage(m_pSession), choice.datafile); !refusal.empty()) {
        installer::ShowPlain(refusal);
        return false;
    }
    if (choice.datafile.empty())
        return true;
    bool inDatabase = false;
    if (!IsDatafileInDatabase(choice.datafile, inDatabase))
        return false;
    if (inDatabase) {
        installer::ShowPlain(LoadStr(str::kDatafileAlreadyMember));
        return false;
    }
    return true;
}

bool IsUsableDatafileName(const std::string& path) {
    if (IsDatafileName(path))
        return true;
    ShowMessageId(str::kDatafilePathNotAbsolute, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool BuildCreateTablespaceStatement(const TablespaceChoice& choice, int major, int minor, std::string& sql) {
    std::string refused;
    if (!IsSimpleSqlName(choice.name))
        refused = "Tablespace name '" + choice.name + "' is not a simple SQL name.";
    else if (!choice.datafile.empty() && !IsQuotableDatafilePath(choice.datafile))
        refused = "Datafile path '" + choice.datafile + "' must not contain quotes or control characters.";
    else if (!IsTablespaceSize(choice.size))
        refused = "Tablespace size '" + choice.size + "' must be a whole number, optionally followed by K, M, G or T.";
    if (!refused.empty()) {
        installer::ShowPlain(refused);
        return false;
    }
    bool tempfiles = major > 8 || (major == 8 && minor >= 1);
    const std::string file = choice.datafile.empty() ? std::string() : "'" + choice.datafile + "' ";
    if (choice.temporary && tempfiles)
        sql = "CREATE TEMPORARY TABLESPACE " + choice.name + " TEMPFILE " + file + "SIZE " + choice.size;
    else
        sql = "CREATE TABLESPACE " + choice.name + " DATAFILE " + file + "SIZE " + choice.size;
    return true;
}

} // namespace tamrel
