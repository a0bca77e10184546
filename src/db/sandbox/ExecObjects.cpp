// DROP of schema objects, CREATE INDEX / SEQUENCE / SYNONYM, COMMENT, TRUNCATE.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SchemaObjects.h"

namespace tamrel::sandbox {
namespace {

int MissingError(const std::string& type) {
    if (type == "INDEX")
        return 1418;
    if (type == "SEQUENCE")
        return 2289;
    if (type == "SYNONYM")
        return 1434;
    if (type == "PUBLIC SYNONYM")
        return 1432;
    if (type == "TABLE" || type == "VIEW")
        return 942;
    return 4043;
}

void CheckDropPrivilege(CExecContext& ctx, const ObjectRef& obj, const std::string& type) {
    if (ctx.session.IsSys() || obj.owner == ctx.session.EffectiveUser())
        return;
    if (obj.owner == "SYS" && !ctx.db.DictionaryAccessible())
        ThrowOra(1031);
    std::string any = type;
    if (type == "PACKAGE" || type == "PACKAGE BODY" || type == "FUNCTION")
        any = "PROCEDURE";
    std::string priv = type == "PUBLIC SYNONYM" ? "DROP PUBLIC SYNONYM" : "DROP ANY " + any;
    if (!HasSysPriv(ctx.db, ctx.session, priv))
        ThrowOra(1031);
}

} // namespace

void ExecDropObject(CExecContext& ctx, const std::string& type) {
    CSqlCursor& cur = ctx.cur;
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = type == "PUBLIC SYNONYM" ? "PUBLIC" : (ownerWritten.empty() ? ctx.Schema() : ownerWritten);
    if (type == "TABLE" && cur.Accept("CASCADE"))
        cur.Expect("CONSTRAINTS", 905);
    if (type == "TYPE" && !cur.Accept("FORCE"))
        cur.Accept("VALIDATE");
    if (type == "TABLE" && cur.PeekIs("PURGE") && ctx.Code() >= 101)
        cur.Next();
    if (type == "USER" && cur.Accept("CASCADE")) {
    }
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    std::string stored = type == "PUBLIC SYNONYM" ? "SYNONYM" : type;
    auto obj = FindObjectOfType(ctx.store, owner, name, stored);
    if (!obj) {
        if (MissingError(type) == 4043)
            ThrowOra(4043, name);
        ThrowOra(MissingError(type));
    }
    CheckDropPrivilege(ctx, *obj, type);
    if (type == "TABLE" && ctx.db.LockedByOthers(ctx.session.id, obj->id))
        ThrowOra(54);
    RemoveObject(ctx, *obj);
    if (type == "PACKAGE")
        if (auto body = FindObjectOfType(ctx.store, owner, name, "PACKAGE BODY"))
            RemoveObject(ctx, *body);
}

void ExecCreateIndex(CExecContext& ctx, bool unique) {
    CSqlCursor& cur = ctx.cur;
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = ownerWritten.empty() ? ctx.Schema() : ownerWritten;
    cur.Expect("ON", 969);
    auto [tableOwner, tableName] = cur.QualifiedName(903);
    std::vector<std::string> cols = cur.ColumnList();
    std::string ts;
    ParsePhysicalClauses(cur, &ts);
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    auto table = ResolveObject(ctx.store, tableOwner, tableName, ctx.Schema());
    if (!table || table->type != "TABLE")
        ThrowOra(942);
    const std::string& me = ctx.session.EffectiveUser();
    CheckCreatePrivilege(ctx, owner == me && table->owner == me ? me : std::string(), "INDEX");
    auto columns = LoadColumns(ctx.store, table->id);
    for (const auto& c : cols) {
        bool found = false;
        for (const auto& def : columns)
            found = found || def.name == c;
        if (!found)
            ThrowOra(904, c);
    }
    if (FindObject(ctx.store, owner, name, 4))
        ThrowOra(955);
    if (ts.empty())
        ts = UserDefaultTablespace(ctx, table->owner);
    CheckSegmentTablespace(ctx, table->owner, ts);
    long long id = InsertObject(ctx, owner, name, "INDEX", "VALID", std::string(unique ? "UNIQUE" : "NONUNIQUE"), ts,
                                table->owner, table->name);
    // The index of a table still without its segment waits for the first row as well.
    if (ctx.store.Scalar("SELECT 1 FROM deferred_segments WHERE object_id = ?", {std::to_string(table->id)}))
        ctx.store.Exec("INSERT INTO deferred_segments VALUES(?)", {std::to_string(id)});
}

void ExecCreateSequence(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = ownerWritten.empty() ? ctx.Schema() : ownerWritten;
    long long start = 1, increment = 1;
    auto number = [&]() {
        bool negative = cur.AcceptOp("-");
        if (cur.Peek().kind != TokKind::Number)
            ThrowOra(1722);
        long long v = std::atoll(cur.Next().text.c_str());
        return negative ? -v : v;
    };
    while (!cur.AtEnd() && !cur.Peek().IsOp(";")) {
        if (cur.Accept("START"))
            cur.Expect("WITH"), start = number();
        else if (cur.Accept("INCREMENT"))
            cur.Expect("BY"), increment = number();
        else if (cur.Accept("MINVALUE") || cur.Accept("MAXVALUE") || cur.Accept("CACHE"))
            number();
        else if (!(cur.Accept("NOMINVALUE") || cur.Accept("NOMAXVALUE") || cur.Accept("NOCACHE") ||
                   cur.Accept("CYCLE") || cur.Accept("NOCYCLE") || cur.Accept("ORDER") || cur.Accept("NOORDER")))
            ThrowOra(933);
    }
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    CheckCreatePrivilege(ctx, owner, "SEQUENCE");
    if (FindObject(ctx.store, owner, name))
        ThrowOra(955);
    long long id = InsertObject(ctx, owner, name, "SEQUENCE", "VALID", std::nullopt, std::nullopt);
    ctx.store.Exec("INSERT INTO sequences VALUES(?, ?, ?)",
                   {std::to_string(id), std::to_string(increment), std::to_string(start)});
}

void ExecCreateSynonym(CExecContext& ctx, bool isPublic, bool orReplace) {
    CSqlCursor& cur = ctx.cur;
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = isPublic ? "PUBLIC" : (ownerWritten.empty() ? ctx.Schema() : ownerWritten);
    cur.Expect("FOR", 905);
    auto [targetOwner, targetName] = cur.QualifiedName(903);
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (isPublic) {
        if (!HasSysPriv(ctx.db, ctx.session, "CREATE PUBLIC SYNONYM"))
            ThrowOra(1031);
    } else {
        CheckCreatePrivilege(ctx, owner, "SYNONYM");
    }
    if (auto existing = FindObject(ctx.store, owner, name)) {
        if (!orReplace || existing->type != "SYNONYM")
            ThrowOra(955);
        RemoveObject(ctx, *existing);
    }
    InsertObject(ctx, owner, name, "SYNONYM", "VALID", std::nullopt, std::nullopt,
                 targetOwner.empty() ? ctx.Schema() : targetOwner, targetName);
}

void ExecComment(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    cur.Expect("ON", 905);
    bool column = cur.Accept("COLUMN");
    if (!column)
        cur.Expect("TABLE", 905);
    std::vector<std::string> parts = {cur.Name(903)};
    while (cur.AcceptOp("."))
        parts.push_back(cur.Name(903));
    cur.Expect("IS", 905);
    if (cur.Peek().kind != TokKind::String)
        ThrowOra(1780);
    std::string text = cur.Next().text;
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    std::string colName = column ? parts.back() : "";
    if (column)
        parts.pop_back();
    if (parts.empty() || parts.size() > 2)
        ThrowOra(903);
    auto obj = ResolveObject(ctx.store, parts.size() == 2 ? parts[0] : "", parts.back(), ctx.Schema());
    if (!obj || (obj->type != "TABLE" && obj->type != "VIEW"))
        ThrowOra(942);
    if (!ctx.session.IsSys() && obj->owner != ctx.session.EffectiveUser() &&
        !HasSysPriv(ctx.db, ctx.session, "COMMENT ANY TABLE"))
        ThrowOra(942);
    if (column && obj->type == "TABLE") {
        bool found = false;
        for (const auto& c : LoadColumns(ctx.store, obj->id))
            found = found || c.name == colName;
        if (!found)
            ThrowOra(904, colName);
    }
    ctx.store.Exec("INSERT OR REPLACE INTO comments VALUES(?, ?, ?, ?)", {obj->owner, obj->name, colName, text});
}

void ExecTruncate(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    cur.Expect("TABLE", 905);
    auto [owner, name] = cur.QualifiedName(903);
    if (cur.Accept("DROP") || cur.Accept("REUSE"))
        cur.Expect("STORAGE");
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    auto obj = ResolveObject(ctx.store, owner, name, ctx.Schema());
    if (!obj || obj->type != "TABLE")
        ThrowOra(942);
    if (!ctx.session.IsSys() && obj->owner != ctx.session.EffectiveUser() &&
        !HasSysPriv(ctx.db, ctx.session, "DROP ANY TABLE"))
        ThrowOra(1031);
    if (ctx.db.LockedByOthers(ctx.session.id, obj->id))
        ThrowOra(54);
    ctx.store.Exec("DELETE FROM rowdata WHERE object_id = ?", {std::to_string(obj->id)});
}

} // namespace tamrel::sandbox
