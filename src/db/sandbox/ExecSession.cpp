// ALTER SESSION, ALTER SYSTEM, COMMIT, ROLLBACK and the statement dispatcher.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/ReleaseCatalog.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SessionKills.h"
#include "db/sandbox/TableData.h"

namespace tamrel::sandbox {
namespace {

const char* const kSessionParameters[] = {"NLS_LANGUAGE",
                                          "NLS_TERRITORY",
                                          "NLS_CURRENCY",
                                          "NLS_ISO_CURRENCY",
                                          "NLS_NUMERIC_CHARACTERS",
                                          "NLS_CALENDAR",
                                          "NLS_DATE_FORMAT",
                                          "NLS_DATE_LANGUAGE",
                                          "NLS_SORT",
                                          "NLS_COMP",
                                          "NLS_LENGTH_SEMANTICS",
                                          "NLS_DUAL_CURRENCY",
                                          "NLS_TIMESTAMP_FORMAT",
                                          "NLS_TIMESTAMP_TZ_FORMAT",
                                          "CURRENT_SCHEMA",
                                          "SQL_TRACE",
                                          "OPTIMIZER_MODE",
                                          "TIME_ZONE",
                                          "GLOBAL_NAMES",
                                          "SKIP_UNUSABLE_INDEXES",
                                          "CURSOR_SHARING",
                                          "DDL_LOCK_TIMEOUT",
                                          "EVENTS",
                                          "TIMED_STATISTICS",
                                          "STATISTICS_LEVEL",
                                          "OPTIMIZER_INDEX_COST_ADJ",
                                          "SORT_AREA_SIZE",
                                          "HASH_AREA_SIZE",
                                          "WORKAREA_SIZE_POLICY",
                                          "PLSQL_WARNINGS"};

// Parameters that came with a later release than 7.3.
int ParameterSince(const std::string& name) {
    if (name == "NLS_COMP" || name == "NLS_DUAL_CURRENCY")
        return 80;
    if (name == "CURRENT_SCHEMA")
        return 81;
    if (name == "NLS_LENGTH_SEMANTICS" || name == "NLS_TIMESTAMP_FORMAT" || name == "NLS_TIMESTAMP_TZ_FORMAT" ||
        name == "TIME_ZONE" || name == "WORKAREA_SIZE_POLICY" || name == "STATISTICS_LEVEL")
        return 90;
    if (name == "PLSQL_WARNINGS")
        return 101;
    if (name == "DDL_LOCK_TIMEOUT")
        return 111;
    return 73;
}

bool IsSessionParameter(const std::string& name, int code) {
    for (const char* p : kSessionParameters)
        if (name == p)
            return ParameterSince(name) <= code;
    return false;
}

std::string ReadValue(CSqlCursor& cur) {
    const Token& t = cur.Peek();
    if (t.kind == TokKind::String || t.kind == TokKind::Number || t.kind == TokKind::Ident ||
        t.kind == TokKind::QuotedIdent) {
        cur.Next();
        return t.text;
    }
    ThrowOra(922);
}

} // namespace

void CExecContext::ImplicitCommit() {
    ApplyPending(store, session);
    db.ReleaseLocks(session.id);
}

void CExecContext::SetWithInfo() {
    status = 1;
    infoText = "ORA-24344: success with compilation error";
}

void ExecAlterSession(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (cur.Accept("ENABLE") || cur.Accept("DISABLE")) {
        if (!cur.Accept("COMMIT"))
            cur.Expect("PARALLEL", 922);
        while (!cur.AtEnd())
            cur.Next();
        return;
    }
    cur.Expect("SET", 922);
    do {
        std::string name = cur.Name(922);
        if (!IsSessionParameter(name, ctx.Code()))
            ThrowOra(2248);
        cur.ExpectOp("=", 922);
        std::string value = ReadValue(cur);
        if (name == "CURRENT_SCHEMA") {
            value = ToUpper(value);
            if (!UserExists(ctx.store, value))
                ThrowOra(1435);
            ctx.session.schema = value;
        }
        ctx.session.nls[name] = value;
    } while (!cur.AtEnd() && !cur.Peek().IsOp(";"));
    cur.ExpectEnd();
}

void ExecAlterSystem(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (!HasSysPriv(ctx.db, ctx.session, "ALTER SYSTEM"))
        ThrowOra(1031);
    if (cur.Accept("FLUSH") || cur.Accept("CHECKPOINT") || cur.Accept("SWITCH")) {
        while (!cur.AtEnd() && !cur.Peek().IsOp(";"))
            cur.Next();
        cur.ExpectEnd();
        return;
    }
    cur.Expect("SET", 922);
    std::string name = cur.Name(922);
    cur.ExpectOp("=", 922);
    std::string value = ReadValue(cur);
    std::string scope = "BOTH";
    if (cur.Accept("SCOPE")) {
        cur.ExpectOp("=", 922);
        scope = ToUpper(cur.Name(922));
        if (scope != "MEMORY" && scope != "SPFILE" && scope != "BOTH")
            ThrowOra(922);
    }
    cur.ExpectEnd();
    auto stored = ctx.store.Scalar("SELECT name FROM parameters WHERE name = ? COLLATE NOCASE", {name});
    if (!stored)
        ThrowOra(2065);
    name = *stored;
    if (name == "O7_DICTIONARY_ACCESSIBILITY")
        value = ToUpper(value);
    // A static parameter changes only in the parameter file, for the next start.
    if (IsStaticParameter(name, ctx.Code()) && scope != "SPFILE")
        ThrowOra(2095);
    if (scope != "MEMORY")
        ctx.store.Exec("INSERT OR REPLACE INTO spfile(name, value) VALUES(?, ?)", {name, value});
    if (scope != "SPFILE")
        ctx.store.Exec("UPDATE parameters SET value = ? WHERE name = ?", {value, name});
}

// Ends the sessions of a PDB being closed with IMMEDIATE, as a kill would.
void EndSessionsOf(const std::string& pdb) {
    std::string ignored;
    if (auto db = OpenDatabase(pdb, &ignored)) {
        std::lock_guard<std::recursive_mutex> guard(db->Mutex());
        KillAllSessions(db->Store());
    }
}

// ALTER PLUGGABLE DATABASE [name | ALL] {OPEN [READ WRITE | READ ONLY] | CLOSE [IMMEDIATE]}:
// in a container's root, which keeps the open modes of its PDBs, for any of them; inside
// a PDB, for that PDB alone. A CLOSE IMMEDIATE ends the PDB's sessions; a plain CLOSE
// leaves them connected to the mounted PDB.
void ExecAlterPluggable(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (ctx.Code() < 121)
        ThrowOra(900);
    cur.Expect("DATABASE", 922);
    bool all = cur.Accept("ALL");
    std::string name;
    if (!all && !cur.PeekIs("OPEN") && !cur.PeekIs("CLOSE"))
        name = cur.Name(922);
    std::string mode;
    bool immediate = false;
    if (cur.Accept("OPEN")) {
        mode = "READ WRITE";
        if (cur.Accept("READ")) {
            if (cur.Accept("ONLY"))
                mode = "READ ONLY";
            else
                cur.Expect("WRITE", 922);
        }
    } else if (cur.Accept("CLOSE")) {
        mode = "MOUNTED";
        immediate = cur.Accept("IMMEDIATE");
    } else {
        ThrowOra(922);
    }
    cur.ExpectEnd();
    if (!ctx.mountedPdb)
        ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "ALTER DATABASE"))
        ThrowOra(1031);
    if (ctx.db.IsPdb()) {
        // Only the PDB itself, named or not.
        if (all || (!name.empty() && name != ctx.db.ContainerName()))
            ThrowOra(65040);
        std::string ignored;
        auto root = OpenDatabase(ctx.db.CdbService(), &ignored);
        if (!root)
            ThrowOra(1109);
        std::lock_guard<std::recursive_mutex> guard(root->Mutex());
        const std::string self = ctx.db.ContainerName();
        const std::string current =
            root->Store().Scalar("SELECT open_mode FROM pdbs WHERE name = ?", {self}).value_or("MOUNTED");
        if (mode == "MOUNTED" && current == "MOUNTED")
            ThrowOra(65020, self);
        if (mode != "MOUNTED" && current != "MOUNTED")
            ThrowOra(65019, self);
        root->Store().Exec("UPDATE pdbs SET open_mode = ? WHERE name = ?", {mode, self});
        if (immediate)
            KillAllSessions(ctx.store);
        return;
    }
    if (!ctx.db.IsRoot())
        ThrowOra(65090);
    if (name.empty() && !all)
        ThrowOra(922);
    if (all) {
        ctx.store.Exec("UPDATE pdbs SET open_mode = ? WHERE name <> ?", {mode, std::string(kSeedContainer)});
        if (immediate)
            for (auto& r : ctx.store.Query("SELECT name FROM pdbs WHERE name <> ?", {std::string(kSeedContainer)}))
                EndSessionsOf(r[0].value_or(""));
        return;
    }
    if (name == kSeedContainer)
        ThrowOra(65017);
    Value current = ctx.store.Scalar("SELECT open_mode FROM pdbs WHERE name = ?", {name});
    if (!current)
        ThrowOra(65011, name);
    if (mode == "MOUNTED" && *current == "MOUNTED")
        ThrowOra(65020, name);
    if (mode != "MOUNTED" && *current != "MOUNTED")
        ThrowOra(65019, name);
    ctx.store.Exec("UPDATE pdbs SET open_mode = ? WHERE name = ?", {mode, name});
    if (immediate)
        EndSessionsOf(name);
}

void ExecCommit(CExecContext& ctx) {
    ctx.cur.Accept("WORK");
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
}

void ExecRollback(CExecContext& ctx) {
    ctx.cur.Accept("WORK");
    ctx.cur.ExpectEnd();
    ctx.session.pending.clear();
    ctx.db.ReleaseLocks(ctx.session.id);
}

namespace {

void RunCreate(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    size_t createIndex = cur.Position() - 1;
    bool orReplace = false;
    if (cur.Accept("OR")) {
        cur.Expect("REPLACE", 922);
        orReplace = true;
    }
    if (cur.PeekIs("VIEW") || cur.PeekIs("FORCE") || cur.PeekIs("NOFORCE") ||
        (cur.PeekIs("NO") && cur.PeekIs("FORCE", 1)))
        return ExecCreateView(ctx, orReplace, createIndex);
    if (cur.PeekIs("PACKAGE") || cur.PeekIs("PROCEDURE") || cur.PeekIs("FUNCTION") || cur.PeekIs("TRIGGER") ||
        cur.PeekIs("TYPE"))
        return ExecCreatePlsql(ctx, orReplace, createIndex);
    if (cur.Accept("PUBLIC")) {
        cur.Expect("SYNONYM", 901);
        return ExecCreateSynonym(ctx, true, orReplace);
    }
    if (cur.Accept("SYNONYM"))
        return ExecCreateSynonym(ctx, false, orReplace);
    if (orReplace)
        ThrowOra(922);
    if (cur.Accept("USER"))
        return ExecCreateUser(ctx);
    if (cur.Accept("ROLE"))
        return ExecCreateRole(ctx);
    if (cur.Accept("TABLE"))
        return ExecCreateTable(ctx);
    if (cur.PeekIs("GLOBAL") && cur.PeekIs("TEMPORARY", 1) && cur.PeekIs("TABLE", 2)) {
        cur.Next(), cur.Next(), cur.Next();
        return ExecCreateTable(ctx);
    }
    if (cur.Accept("UNIQUE")) {
        cur.Expect("INDEX", 901);
        return ExecCreateIndex(ctx, true);
    }
    if (cur.Accept("BITMAP"))
        cur.Expect("INDEX", 901), cur.Seek(cur.Position() - 1);
    if (cur.Accept("INDEX"))
        return ExecCreateIndex(ctx, false);
    if (cur.Accept("SEQUENCE"))
        return ExecCreateSequence(ctx);
    if (cur.Accept("TABLESPACE"))
        return ExecCreateTablespace(ctx, "PERMANENT");
    if (cur.PeekIs("TEMPORARY") && cur.PeekIs("TABLESPACE", 1)) {
        if (ctx.Code() < 81)
            ThrowOra(901);
        cur.Next(), cur.Next();
        return ExecCreateTablespace(ctx, "TEMPORARY");
    }
    if (cur.PeekIs("UNDO") && cur.PeekIs("TABLESPACE", 1) && ctx.Code() >= 90) {
        cur.Next(), cur.Next();
        return ExecCreateTablespace(ctx, "UNDO");
    }
    ThrowOra(901);
}

void RunDrop(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (cur.Accept("USER"))
        return ExecDropUser(ctx);
    if (cur.Accept("ROLE"))
        return ExecDropRole(ctx);
    if (cur.Accept("TABLESPACE"))
        return ExecDropTablespace(ctx);
    if (cur.PeekIs("PUBLIC") && cur.PeekIs("SYNONYM", 1)) {
        cur.Next(), cur.Next();
        return ExecDropObject(ctx, "PUBLIC SYNONYM");
    }
    if (cur.PeekIs("PACKAGE") && cur.PeekIs("BODY", 1)) {
        cur.Next(), cur.Next();
        return ExecDropObject(ctx, "PACKAGE BODY");
    }
    for (const char* type :
         {"TABLE", "VIEW", "INDEX", "SEQUENCE", "SYNONYM", "PACKAGE", "PROCEDURE", "FUNCTION", "TRIGGER", "TYPE"})
        if (cur.Accept(type))
            return ExecDropObject(ctx, type);
    ThrowOra(950);
}

void RunAlter(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (cur.Accept("SESSION"))
        return ExecAlterSession(ctx);
    if (cur.Accept("SYSTEM"))
        return ExecAlterSystem(ctx);
    if (cur.Accept("USER"))
        return ExecAlterUser(ctx);
    if (cur.Accept("PLUGGABLE"))
        return ExecAlterPluggable(ctx);
    if (cur.Accept("TABLESPACE"))
        return ExecAlterTablespace(ctx);
    ThrowOra(900);
}

} // namespace

void RunStatement(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    const Token& first = cur.Peek();
    // A mounted PDB reads its fixed views (the query decides), opens, and changes nothing.
    if (ctx.mountedPdb && !first.Is("SELECT") && !first.IsOp("(") && !first.Is("COMMIT") && !first.Is("ROLLBACK") &&
        !(first.Is("ALTER") && (cur.Peek(1).Is("SESSION") || cur.Peek(1).Is("PLUGGABLE"))))
        ThrowOra(1109);
    if (first.Is("SELECT") || first.IsOp("("))
        return ExecSelect(ctx);
    cur.Next();
    if (first.Is("CREATE"))
        return RunCreate(ctx);
    if (first.Is("DROP"))
        return RunDrop(ctx);
    if (first.Is("ALTER"))
        return RunAlter(ctx);
    if (first.Is("GRANT"))
        return ExecGrant(ctx);
    if (first.Is("REVOKE"))
        return ExecRevoke(ctx);
    if (first.Is("INSERT"))
        return ExecInsert(ctx);
    if (first.Is("UPDATE"))
        return ExecUpdate(ctx);
    if (first.Is("DELETE"))
        return ExecDelete(ctx);
    if (first.Is("LOCK"))
        return ExecLockTable(ctx);
    if (first.Is("COMMIT"))
        return ExecCommit(ctx);
    if (first.Is("ROLLBACK"))
        return ExecRollback(ctx);
    if (first.Is("COMMENT"))
        return ExecComment(ctx);
    if (first.Is("TRUNCATE"))
        return ExecTruncate(ctx);
    ThrowOra(900);
}

} // namespace tamrel::sandbox
