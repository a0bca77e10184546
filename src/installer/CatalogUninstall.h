#pragma once
// Removal of the catalog from one database: the owner TAMREL with its objects, the
// monitoring role, the SYS.T... views of the release's list and, when asked, the owner's
// tablespaces. The statements are built first from what the database holds (only
// queries), so that a plan shows exactly what a run sends; then they are sent in order.
#include <cstddef>
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

struct UninstallStatement {
    std::string sql;
    std::string what; // "user TAMREL and its objects", "view SYS.TV_$SESSION", ...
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

    bool NothingToRemove() const { return statements.empty(); }
};

// Reads the database on the DBA session and builds the plan for release `label`
// ("9i", ...); `major` decides the statement forms. False after the failed query's error
// or the missing list's message was shown.
bool PlanUninstall(COCISession* session, const std::string& label, int major, bool dropTablespaces,
                   UninstallPlan& plan);

// Sends the plan's statements in order and stops at the first failure, whose server text
// is shown (no icon). `done` is the number of statements that succeeded.
bool RunUninstall(COCISession* session, const UninstallPlan& plan, std::size_t& done);

} // namespace tamrel
