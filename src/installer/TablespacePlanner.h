#pragma once
// The tablespace rules of the wizard's tablespace pages, for the wizard and the command
// line alike: which tablespaces are offered, what is proposed, and whether a choice may
// be used. UI-free: messages go through the message service.
#include <set>
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

// One of the two tablespaces of user TAMREL, existing or to be created.
struct TablespaceChoice {
    std::string name; // upper case once validated
    bool existing = false;
    // New tablespace only: an absolute path on the server or an ASM name ("+DATA"); empty
    // where the database names its files itself (Oracle-managed files).
    std::string datafile;
    std::string size; // new tablespace only: "10M", "500K", "2G", "100"
    bool temporary = false;
};

class CTablespacePlanner {
public:
    explicit CTablespacePlanner(COCISession* session) : m_pSession(session) {}

    // Reads the tablespaces: `listed` are those offered (sorted), `excluded` those refused.
    bool FillTablespaceList(bool temporary);
    const std::vector<std::string>& Listed() const { return m_listed; }
    const std::set<std::string>& Excluded() const { return m_excluded; }
    bool IsListedTablespace(const std::string& name) const; // letter case ignored

    std::string GetFirstDatafile(const std::string& name);
    std::string GetOwnerDefaultTablespace();
    std::string SuggestTemporaryTablespace();
    // The proposal of a page: TAMREL's own tablespace, a temporary-looking one, or TOOLS.
    std::string ProposeTablespace(bool temporary);
    // True when the check could be made; `inDatabase` then tells whether the path is used.
    bool IsDatafileInDatabase(const std::string& path, bool& inDatabase);
    // The data file offered for a new tablespace `name` (DatabaseStorage's ProposeDatafile
    // beside the SYSTEM tablespace's first file).
    std::string ProposeDatafile(const std::string& name);

    // The checks of leaving a page with Next, on a list filled for `choice.temporary`:
    // decides `existing`, upper-cases the name, refuses excluded tablespaces, a data file
    // that is neither an absolute path nor an ASM name, one the database refuses (no name
    // without Oracle-managed files, outside PATH_PREFIX, an unknown disk group) or already
    // uses, and values whose form would change the creation statement. False after a
    // shown message.
    bool ValidateChoice(TablespaceChoice& choice);

private:
    COCISession* m_pSession;
    std::vector<std::string> m_listed;
    std::set<std::string> m_excluded;
};

// A data file a new tablespace may name: an absolute path (a drive letter and colon, or a
// leading "/" on a Unix server) or an ASM name ("+DATA", "+DATA/app/t01.dbf"); otherwise
// shows "Specify absolute(full) path for datafile." (stop icon).
bool IsUsableDatafileName(const std::string& path);
// The creation statement of a new tablespace, after checking the forms of name, path and
// size; false after a message naming the refused value. Without a data file the database
// names it: "CREATE TABLESPACE T DATAFILE SIZE 20M".
bool BuildCreateTablespaceStatement(const TablespaceChoice& choice, int major, int minor, std::string& sql);

} // namespace tamrel
