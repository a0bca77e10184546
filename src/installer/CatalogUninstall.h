#pragma once
// Removal of the catalog from one database: the owner TAMREL with its objects, the
// monitoring role, the SYS.T... views of the release's list and, when asked, the owner's
// tablespaces. The statements are built first from what the database holds (only
// queries), so that a plan shows exactly what a run sends; then they are sent in order.
// Nothing that may be someone else's goes without being named: a TAMREL schema without
// the catalog's version table, objects the catalog does not make and option tables with
// rows are listed, and the removal then needs to be forced.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

struct UninstallStatement {
    std::string sql;
    std::string what; // "user TAMREL and its objects", "view SYS.TV_$SESSION", ...
    // For DROP TABLESPACE: the tablespace's dictionary name, checked again for other
    // owners' objects right before the statement is sent.
    std::string tablespace;
};

// An object of the TAMREL schema named in the plan; `rows` for tables (-1: not counted).
struct SchemaObjectInfo {
    std::string type; // DBA_OBJECTS.OBJECT_TYPE
    std::string name;
    long long rows = -1;
};

struct KeptTablespace {
    std::string name;
    std::string reason; // "a system tablespace", "it holds segments of SCOTT", ...
};

struct UninstallPlan {
    std::string label; // the release label whose SYS lists were read
    bool ownerExists = false;
    std::string defaultTablespace; // the owner's, read before it is dropped
    std::string temporaryTablespace;
    bool roleExists = false;
    bool tablespacesConsidered = false;          // asked to drop the owner's tablespaces
    std::vector<UninstallStatement> statements;  // in the order they are sent
    std::vector<KeptTablespace> keptTablespaces; // the owner's tablespaces that stay, with why
    // Grants to PUBLIC on the listed SYS packages: they stay, since other applications
    // may rely on grants that were there before the catalog ("EXECUTE ON SYS.DBMS_LOCK").
    std::vector<std::string> publicGrants;
    // Before 9i DROP TABLESPACE cannot delete data files: those of the dropped
    // tablespaces stay on the server.
    std::vector<std::string> datafilesLeft;
    // The owner holds the catalog's version table: the schema is the catalog's.
    bool catalogFound = false;
    std::vector<SchemaObjectInfo> foreignObjects; // objects the shipped catalog does not make
    std::vector<SchemaObjectInfo> optionRows;     // option tables holding rows
    // Read for the checks made again before each DROP TABLESPACE.
    int major = 0;
    std::set<std::string> databaseDefaults;

    bool NothingToRemove() const { return statements.empty(); }
    // Dropping the owner would take what may not be the catalog's.
    bool NeedsForce() const { return ownerExists && (!catalogFound || !foreignObjects.empty() || !optionRows.empty()); }
};

// What a run did: the statements sent in order, and the tablespaces left because another
// owner's object came into them after the plan was read.
struct UninstallRun {
    std::size_t done = 0;             // statements handled (sent or left) before a failure
    std::vector<std::string> removed; // the `what` of each statement sent
    std::vector<KeptTablespace> keptAtRun;
};

// Reads the database on the DBA session and builds the plan for release `label`
// ("9i", ...); `major` decides the statement forms. False after the failed query's error
// or the missing list's message was shown.
bool PlanUninstall(COCISession* session, const std::string& label, int major, bool dropTablespaces,
                   UninstallPlan& plan);

// Why the plan may not run without being forced, in one line for the administrator
// ("TAMREL has no table TAMREL_CATALOG_VERSION: ..."); empty when nothing stands in the way.
std::string UninstallForceReason(const UninstallPlan& plan);

// Sends the plan's statements in order and stops at the first failure, whose server text
// is shown (no icon). A tablespace that another owner's object reached since the plan was
// read is left and said in `run.keptAtRun`.
bool RunUninstall(COCISession* session, const UninstallPlan& plan, UninstallRun& run);

} // namespace tamrel
