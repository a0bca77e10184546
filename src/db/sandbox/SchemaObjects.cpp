#include "db/sandbox/SchemaObjects.h"

#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxSeeder.h"

namespace tamrel::sandbox {

void CheckCreatePrivilege(CExecContext& ctx, const std::string& owner, const std::string& kind) {
    if (ctx.session.IsSys())
        return;
    bool own = owner == ctx.session.EffectiveUser();
    // With O7_DICTIONARY_ACCESSIBILITY false, ANY privileges do not reach the SYS schema.
    if (!own && owner == "SYS" && !ctx.db.DictionaryAccessible())
        ThrowOra(1031);
    if (kind == "INDEX") {
        if (!own && !HasSysPriv(ctx.db, ctx.session, "CREATE ANY INDEX"))
            ThrowOra(1031);
        return;
    }
    if (!HasSysPriv(ctx.db, ctx.session, own ? "CREATE " + kind : "CREATE ANY " + kind))
        ThrowOra(1031);
}

std::string UserDefaultTablespace(CExecContext& ctx, const std::string& user) {
    return ctx.store.Scalar("SELECT default_ts FROM users WHERE username = ?", {user}).value_or("SYSTEM");
}

void CheckSegmentTablespace(CExecContext& ctx, const std::string& owner, const std::string& tablespace) {
    auto contents = TablespaceContents(ctx.store, tablespace);
    if (!contents)
        ThrowOra(959, tablespace);
    if (*contents == "TEMPORARY" || *contents == "UNDO")
        ThrowOra(2195);
    if (owner == "SYS" || HasSysPrivAny(ctx.store, owner, "UNLIMITED TABLESPACE"))
        return;
    if (ctx.store.Scalar("SELECT 1 FROM quotas WHERE username = ? AND tablespace_name = ?", {owner, tablespace}))
        return;
    ThrowOra(1950, tablespace, owner);
}

long long InsertObject(CExecContext& ctx, const std::string& owner, const std::string& name, const std::string& type,
                       const std::string& status, const Value& text, const Value& tablespace, const Value& targetOwner,
                       const Value& targetName) {
    long long id = NextObjectId(ctx.store);
    // A number given again after a drop starts without the old object's deferred segment.
    ctx.store.Exec("DELETE FROM deferred_segments WHERE object_id = ?", {std::to_string(id)});
    ctx.store.Exec("INSERT INTO objects VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {std::to_string(id), owner, name, type, std::to_string(ObjectNamespace(type)), status, TodayText(),
                    tablespace, text, targetOwner, targetName});
    return id;
}

void SaveColumns(CExecContext& ctx, long long objectId, const std::vector<ColumnDef>& columns) {
    int n = 0;
    for (const auto& c : columns)
        ctx.store.Exec(
            "INSERT INTO columns VALUES(?, ?, ?, ?, ?, ?)",
            {std::to_string(objectId), std::to_string(++n), c.name, c.type, c.nullable ? "Y" : "N", c.defaultText});
}

void RemoveObject(CExecContext& ctx, const ObjectRef& obj) {
    CStore& s = ctx.store;
    std::string id = std::to_string(obj.id);
    s.Exec("DELETE FROM rowdata WHERE object_id = ?", {id});
    s.Exec("DELETE FROM columns WHERE object_id = ?", {id});
    s.Exec("DELETE FROM constraints WHERE object_id = ?", {id});
    s.Exec("DELETE FROM sequences WHERE object_id = ?", {id});
    s.Exec("DELETE FROM tab_privs WHERE owner = ? AND table_name = ?", {obj.owner, obj.name});
    s.Exec("DELETE FROM comments WHERE owner = ? AND table_name = ?", {obj.owner, obj.name});
    s.Exec("DELETE FROM errors WHERE owner = ? AND name = ? AND type = ?", {obj.owner, obj.name, obj.type});
    if (obj.type == "TABLE")
        s.Exec("DELETE FROM objects WHERE object_type = 'INDEX' AND target_owner = ? AND target_name = ?",
               {obj.owner, obj.name});
    s.Exec("DELETE FROM objects WHERE object_id = ?", {id});
}

} // namespace tamrel::sandbox
