#pragma once
// What an executor of one statement works with.
#include "db/sandbox/SandboxDatabase.h"
#include "db/sandbox/SessionState.h"
#include "db/sandbox/SqlCursor.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamrel::sandbox {

struct Relation {
    std::vector<std::string> columns;
    std::vector<std::string> qualifiers; // per column: the table alias or name it came from
    std::vector<Row> rows;
    bool open = false; // a view whose columns the sandbox does not model: any column reads NULL
};

// Terms of a WHERE joined by AND, on unqualified columns: COLUMN = 'literal' and
// COLUMN LIKE 'pattern' (without ESCAPE). Column names upper-case.
struct SourceHints {
    std::map<std::string, std::string> equals;
    std::map<std::string, std::string> like;
};

struct CExecContext {
    CSandboxDatabase& db;
    CStore& store;
    CSessionState& session;
    CSqlCursor& cur;
    const std::map<std::string, std::string>& binds;
    int status = 0;                 // 1: success with information
    std::string infoText;           // the information of status 1
    std::optional<Relation> result; // the rows of a query
    // While a query block loads its only source: what its WHERE requires of that source's
    // columns, so that a dictionary view may leave out rows (the WHERE still applies).
    SourceHints hints;
    // A pluggable database that is mounted but not open: only fixed views may be read.
    bool mountedPdb = false;

    int Code() const { return db.Code(); }
    int Major() const { return db.Major(); }
    const std::string& Schema() const { return session.schema; }
    // Commits the session's work, as every DDL statement does before it runs.
    void ImplicitCommit();
    // Records success with compilation errors.
    void SetWithInfo();
};

// Runs the statement the cursor stands on. Throws COraError.
void RunStatement(CExecContext& ctx);

// Executors, one per statement family.
void ExecSelect(CExecContext& ctx);
void ExecAlterSession(CExecContext& ctx);
void ExecAlterSystem(CExecContext& ctx);
void ExecAlterPluggable(CExecContext& ctx);
void ExecCommit(CExecContext& ctx);
void ExecRollback(CExecContext& ctx);
void ExecCreateUser(CExecContext& ctx);
void ExecAlterUser(CExecContext& ctx);
void ExecDropUser(CExecContext& ctx);
void ExecCreateRole(CExecContext& ctx);
void ExecDropRole(CExecContext& ctx);
void ExecGrant(CExecContext& ctx);
void ExecRevoke(CExecContext& ctx);
void ExecCreateTable(CExecContext& ctx);
void ExecDropObject(CExecContext& ctx, const std::string& type);
void ExecCreateIndex(CExecContext& ctx, bool unique);
void ExecCreateSequence(CExecContext& ctx);
void ExecCreateSynonym(CExecContext& ctx, bool isPublic, bool orReplace);
void ExecComment(CExecContext& ctx);
void ExecCreateView(CExecContext& ctx, bool orReplace, size_t createIndex);
void ExecCreatePlsql(CExecContext& ctx, bool orReplace, size_t createIndex);
// `kind`: PERMANENT, TEMPORARY (CREATE TEMPORARY TABLESPACE) or UNDO.
void ExecCreateTablespace(CExecContext& ctx, const std::string& kind);
void ExecDropTablespace(CExecContext& ctx);
void ExecAlterTablespace(CExecContext& ctx);
void ExecInsert(CExecContext& ctx);
void ExecUpdate(CExecContext& ctx);
void ExecDelete(CExecContext& ctx);
void ExecLockTable(CExecContext& ctx);
void ExecTruncate(CExecContext& ctx);

} // namespace tamrel::sandbox
