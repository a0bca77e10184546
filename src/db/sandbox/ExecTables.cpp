// CREATE TABLE and the physical clauses that may follow it.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxSeeder.h"
#include "db/sandbox/SchemaObjects.h"

#include <set>

namespace tamrel::sandbox {
namespace {

struct TableDef {
    std::vector<ColumnDef> columns;
    std::vector<std::pair<std::string, std::vector<std::string>>> keys; // PRIMARY or UNIQUE, columns
    std::string tablespace;
};

std::string ParseType(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    if (!cur.PeekName())
        ThrowOra(902);
    std::string type = cur.Next().text;
    static const std::set<std::string> known = {
        "NUMBER",  "VARCHAR2", "VARCHAR",  "CHAR",  "NCHAR",     "NVARCHAR2",    "DATE",          "LONG",   "RAW",
        "INTEGER", "INT",      "SMALLINT", "FLOAT", "DECIMAL",   "NUMERIC",      "REAL",          "ROWID",  "MLSLABEL",
        "CLOB",    "BLOB",     "NCLOB",    "BFILE", "TIMESTAMP", "BINARY_FLOAT", "BINARY_DOUBLE", "XMLTYPE"};
    if (!known.count(type))
        ThrowOra(902);
    if ((type == "CLOB" || type == "BLOB" || type == "NCLOB" || type == "BFILE" || type == "NCHAR" ||
         type == "NVARCHAR2") &&
        ctx.Code() < 80)
        ThrowOra(902);
    if (type == "TIMESTAMP" && ctx.Code() < 90)
        ThrowOra(902);
    if ((type == "BINARY_FLOAT" || type == "BINARY_DOUBLE") && ctx.Code() < 101)
        ThrowOra(902);
    if (type == "LONG" && cur.Accept("RAW"))
        type = "LONG RAW";
    if (type == "VARCHAR2" || type == "VARCHAR" || type == "RAW" || type == "NVARCHAR2") {
        if (!cur.Peek().IsOp("("))
            ThrowOra(906);
    }
    if (cur.Peek().IsOp("(")) {
        size_t start = cur.Position();
        cur.SkipGroup();
        std::string args;
        for (size_t i = start; i < cur.Position(); ++i) {
            const Token& t = cur.Tokens()[i];
            args += t.text;
            if (t.kind == TokKind::Ident && i + 1 < cur.Position() && cur.Tokens()[i + 1].kind == TokKind::Ident)
                args += ' ';
        }
        type += args;
    }
    if (type.rfind("TIMESTAMP", 0) == 0 && cur.Accept("WITH")) {
        cur.Accept("LOCAL");
        cur.Expect("TIME"), cur.Expect("ZONE");
    }
    return type;
}

// USING INDEX, ENABLE, DISABLE and similar tails of a constraint.
void SkipConstraintState(CSqlCursor& cur) {
    for (;;) {
        if (cur.Accept("USING")) {
            cur.Expect("INDEX");
            while (!cur.AtEnd() && !cur.Peek().IsOp(",") && !cur.Peek().IsOp(")")) {
                if (cur.Peek().IsOp("("))
                    cur.SkipGroup();
                else
                    cur.Next();
            }
        } else if (!(cur.Accept("ENABLE") || cur.Accept("DISABLE") || cur.Accept("VALIDATE") ||
                     cur.Accept("NOVALIDATE") || cur.Accept("DEFERRABLE") || cur.Accept("INITIALLY") ||
                     cur.Accept("IMMEDIATE") || cur.Accept("DEFERRED") || cur.Accept("RELY"))) {
            return;
        }
    }
}

bool ParseTableConstraint(CSqlCursor& cur, TableDef& def) {
    size_t start = cur.Position();
    if (cur.Accept("CONSTRAINT"))
        cur.Name(902);
    if (cur.Accept("PRIMARY")) {
        cur.Expect("KEY");
        def.keys.emplace_back("PRIMARY", cur.ColumnList());
    } else if (cur.Accept("UNIQUE")) {
        def.keys.emplace_back("UNIQUE", cur.ColumnList());
    } else if (cur.Accept("FOREIGN")) {
        cur.Expect("KEY");
        cur.ColumnList();
        cur.Expect("REFERENCES");
        cur.QualifiedName();
        if (cur.Peek().IsOp("("))
            cur.ColumnList();
        if (cur.Accept("ON"))
            cur.Expect("DELETE"), cur.Accept("CASCADE") || cur.Accept("SET");
        cur.Accept("NULL");
    } else if (cur.Accept("CHECK")) {
        cur.SkipGroup();
    } else {
        cur.Seek(start);
        return false;
    }
    SkipConstraintState(cur);
    return true;
}

// DEFAULT takes an expression up to the next constraint keyword, ',' or ')'.
std::string ParseDefault(CSqlCursor& cur) {
    size_t start = cur.Position();
    int depth = 0;
    while (!cur.AtEnd()) {
        const Token& t = cur.Peek();
        if (depth == 0 && (t.IsOp(",") || t.IsOp(")") || t.Is("NOT") || t.Is("NULL") || t.Is("PRIMARY") ||
                           t.Is("UNIQUE") || t.Is("CONSTRAINT") || t.Is("CHECK") || t.Is("REFERENCES")))
            break;
        if (t.IsOp("("))
            ++depth;
        if (t.IsOp(")"))
            --depth;
        cur.Next();
    }
    if (cur.Position() == start)
        ThrowOra(936);
    return cur.TextBetween(start, cur.Position());
}

void ParseColumn(CExecContext& ctx, TableDef& def) {
    CSqlCursor& cur = ctx.cur;
    ColumnDef col;
    col.name = cur.Name(904);
    for (const auto& c : def.columns)
        if (c.name == col.name)
            ThrowOra(957);
    col.type = ParseType(ctx);
    for (;;) {
        if (cur.Accept("DEFAULT")) {
            col.defaultText = ParseDefault(cur);
            continue;
        }
        if (cur.Accept("CONSTRAINT"))
            cur.Name(902);
        if (cur.Accept("NOT")) {
            cur.Expect("NULL", 908);
            col.nullable = false;
        } else if (cur.Accept("NULL")) {
        } else if (cur.Accept("PRIMARY")) {
            cur.Expect("KEY");
            col.nullable = false;
            def.keys.emplace_back("PRIMARY", std::vector<std::string>{col.name});
        } else if (cur.Accept("UNIQUE")) {
            def.keys.emplace_back("UNIQUE", std::vector<std::string>{col.name});
        } else if (cur.Accept("CHECK")) {
            cur.SkipGroup();
        } else if (cur.Accept("REFERENCES")) {
            cur.QualifiedName();
            if (cur.Peek().IsOp("("))
                cur.ColumnList();
            if (cur.Accept("ON"))
                cur.Expect("DELETE"), cur.Accept("CASCADE") || cur.Accept("SET");
            cur.Accept("NULL");
        } else {
            break;
        }
        SkipConstraintState(cur);
    }
    def.columns.push_back(col);
}

} // namespace

// Storage and other physical clauses, accepted and ignored but for TABLESPACE.
void ParsePhysicalClauses(CSqlCursor& cur, std::string* tablespace, std::string* segmentCreation) {
    while (!cur.AtEnd() && !cur.Peek().IsOp(";") && !cur.PeekIs("AS")) {
        if (cur.Accept("TABLESPACE")) {
            std::string ts = cur.Name(959);
            if (tablespace)
                *tablespace = ts;
        } else if (cur.Accept("STORAGE")) {
            if (!cur.Peek().IsOp("("))
                ThrowOra(906);
            cur.SkipGroup();
        } else if (cur.Accept("PCTFREE") || cur.Accept("PCTUSED") || cur.Accept("INITRANS") || cur.Accept("MAXTRANS") ||
                   cur.Accept("PARALLEL") || cur.Accept("COMPRESS")) {
            if (cur.Peek().kind == TokKind::Number)
                cur.Next();
        } else if (cur.Accept("LOGGING") || cur.Accept("NOLOGGING") || cur.Accept("CACHE") || cur.Accept("NOCACHE") ||
                   cur.Accept("NOPARALLEL") || cur.Accept("MONITORING") || cur.Accept("NOMONITORING") ||
                   cur.Accept("NOCOMPRESS") || cur.Accept("ONLINE") || cur.Accept("COMPUTE") ||
                   cur.Accept("STATISTICS") || cur.Accept("NOSORT") || cur.Accept("REVERSE") ||
                   cur.Accept("ROWDEPENDENCIES") || cur.Accept("NOROWDEPENDENCIES")) {
        } else if (cur.Accept("ON")) {
            cur.Expect("COMMIT", 922);
            if (!cur.Accept("DELETE"))
                cur.Expect("PRESERVE", 922);
            cur.Expect("ROWS", 922);
        } else if (cur.Accept("ORGANIZATION")) {
            if (!cur.Accept("HEAP"))
                ThrowOra(922);
        } else if (cur.Accept("LOB")) {
            cur.SkipGroup();
            cur.Expect("STORE", 922), cur.Expect("AS", 922);
            if (cur.PeekName())
                cur.Next();
            if (cur.Peek().IsOp("("))
                cur.SkipGroup();
        } else if (cur.Accept("SEGMENT")) {
            cur.Expect("CREATION", 922);
            const bool immediate = cur.Accept("IMMEDIATE");
            if (!immediate)
                cur.Expect("DEFERRED", 922);
            if (segmentCreation)
                *segmentCreation = immediate ? "IMMEDIATE" : "DEFERRED";
        } else {
            ThrowOra(922);
        }
    }
}

void ExecCreateTable(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = ownerWritten.empty() ? ctx.Schema() : ownerWritten;
    TableDef def;
    cur.ExpectOp("(", 906);
    do {
        if (!ParseTableConstraint(cur, def))
            ParseColumn(ctx, def);
    } while (cur.AcceptOp(","));
    cur.ExpectOp(")", 907);
    std::string segmentCreation;
    ParsePhysicalClauses(cur, &def.tablespace, &segmentCreation);
    if (cur.PeekIs("AS"))
        ThrowOra(900); // CREATE TABLE ... AS SELECT is not modelled
    cur.ExpectEnd();
    for (const auto& key : def.keys)
        for (const auto& k : key.second) {
            bool found = false;
            for (auto& c : def.columns)
                if (c.name == k) {
                    found = true;
                    if (key.first == "PRIMARY")
                        c.nullable = false;
                }
            if (!found)
                ThrowOra(904, k);
        }
    ctx.ImplicitCommit();
    CheckCreatePrivilege(ctx, owner, "TABLE");
    if (!UserExists(ctx.store, owner))
        ThrowOra(1918, owner);
    if (FindObject(ctx.store, owner, name))
        ThrowOra(955);
    std::string ts = def.tablespace.empty() ? UserDefaultTablespace(ctx, owner) : def.tablespace;
    CheckSegmentTablespace(ctx, owner, ts);
    long long id = InsertObject(ctx, owner, name, "TABLE", "VALID", {}, ts);
    SaveColumns(ctx, id, def.columns);
    // From 11.2 a new table gets its segment with its first row (DEFERRED_SEGMENT_CREATION,
    // true by default), unless the statement asks for it at once.
    if (ctx.Code() >= 112 && segmentCreation != "IMMEDIATE" &&
        (segmentCreation == "DEFERRED" || ctx.db.Parameter("DEFERRED_SEGMENT_CREATION") != "FALSE"))
        ctx.store.Exec("INSERT INTO deferred_segments VALUES(?)", {std::to_string(id)});
    for (const auto& key : def.keys) {
        std::string cols;
        for (const auto& c : key.second)
            cols += (cols.empty() ? "" : ",") + c;
        ctx.store.Exec("INSERT INTO constraints VALUES(?, ?, ?)", {std::to_string(id), key.first, cols});
    }
}

} // namespace tamrel::sandbox
