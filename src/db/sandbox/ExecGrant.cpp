// GRANT and REVOKE of system privileges, roles and object privileges.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/ReleaseCatalog.h"

namespace tamrel::sandbox {
namespace {

const char* const kObjectPrivileges[] = {"SELECT", "INSERT",     "UPDATE", "DELETE", "EXECUTE", "ALTER",
                                         "INDEX",  "REFERENCES", "DEBUG",  "READ",   "ALL"};

bool IsObjectPrivilege(const std::string& word) {
    for (const char* p : kObjectPrivileges)
        if (word == p)
            return true;
    return false;
}

// One privilege or role: words up to ',', ON or TO. Column lists are skipped.
std::string ReadItem(CSqlCursor& cur) {
    std::string item;
    while (!cur.AtEnd() && !cur.Peek().IsOp(",") && !cur.PeekIs("ON") && !cur.PeekIs("TO") && !cur.PeekIs("FROM")) {
        if (cur.Peek().IsOp("(")) {
            cur.SkipGroup();
            continue;
        }
        if (!cur.PeekName())
            ThrowOra(990);
        if (!item.empty())
            item += ' ';
        item += cur.Next().text;
    }
    if (item.empty())
        ThrowOra(990);
    if (item == "ALL PRIVILEGES")
        item = "ALL";
    return item;
}

std::vector<std::string> ReadList(CSqlCursor& cur) {
    std::vector<std::string> items;
    do {
        items.push_back(ReadItem(cur));
    } while (cur.AcceptOp(","));
    return items;
}

std::vector<std::string> ReadGrantees(CExecContext& ctx) {
    std::vector<std::string> grantees;
    do {
        std::string g = ctx.cur.Name(1935);
        if (g != "PUBLIC" && !UserExists(ctx.store, g) && !RoleExists(ctx.store, g))
            ThrowOra(1917, g);
        grantees.push_back(g);
    } while (ctx.cur.AcceptOp(","));
    return grantees;
}

bool HoldsWithAdmin(CExecContext& ctx, const char* table, const char* column, const std::string& what) {
    return ctx.store
        .Scalar(std::string("SELECT 1 FROM ") + table + " WHERE grantee = ? AND " + column +
                    " = ? AND admin_option = 'YES'",
                {ctx.session.EffectiveUser(), what})
        .has_value();
}

bool RoleReaches(CStore& store, const std::string& from, const std::string& to) {
    return from == to || EnabledRoles(store, from).count(to) > 0;
}

void GrantSystem(CExecContext& ctx, const std::vector<std::string>& items, const std::vector<std::string>& grantees,
                 bool admin) {
    for (const auto& item : items) {
        bool role = RoleExists(ctx.store, item);
        if (!role && !IsSystemPrivilege(item, ctx.Code())) {
            if (IsSystemPrivilege(item, 999) || item.find(' ') != std::string::npos)
                ThrowOra(990);
            ThrowOra(1919, item);
        }
        if (role) {
            if (!HoldsWithAdmin(ctx, "role_privs", "granted_role", item) &&
                !HasSysPriv(ctx.db, ctx.session, "GRANT ANY ROLE"))
                ThrowOra(1031);
        } else if (!HoldsWithAdmin(ctx, "sys_privs", "privilege", item) &&
                   !HasSysPriv(ctx.db, ctx.session, "GRANT ANY PRIVILEGE")) {
            ThrowOra(1031);
        }
        for (const auto& g : grantees) {
            bool granteeIsRole = RoleExists(ctx.store, g);
            if (!role) {
                if (item == "UNLIMITED TABLESPACE" && granteeIsRole)
                    ThrowOra(1931);
                ctx.store.Exec("INSERT INTO sys_privs VALUES(?1, ?2, ?3) ON CONFLICT(grantee, privilege) DO UPDATE "
                               "SET admin_option = CASE WHEN ?3 = 'YES' THEN 'YES' ELSE admin_option END",
                               {g, item, admin ? "YES" : "NO"});
                continue;
            }
            if (granteeIsRole && RoleReaches(ctx.store, item, g))
                ThrowOra(1934);
            ctx.store.Exec("INSERT INTO role_privs VALUES(?1, ?2, ?3) ON CONFLICT(grantee, granted_role) DO UPDATE "
                           "SET admin_option = CASE WHEN ?3 = 'YES' THEN 'YES' ELSE admin_option END",
                           {g, item, admin ? "YES" : "NO"});
            // Before 12c, RESOURCE and DBA bring UNLIMITED TABLESPACE to a user directly.
            if (!granteeIsRole && g != "PUBLIC" && (item == "RESOURCE" || item == "DBA") && ctx.Code() < 121)
                ctx.store.Exec("INSERT OR IGNORE INTO sys_privs VALUES(?, 'UNLIMITED TABLESPACE', 'NO')", {g});
        }
    }
}

void CheckObjectPrivilege(const std::string& privilege, const ObjectRef& obj) {
    bool plsql = obj.type == "PACKAGE" || obj.type == "PROCEDURE" || obj.type == "FUNCTION" || obj.type == "TYPE";
    if (plsql && privilege != "EXECUTE" && privilege != "DEBUG" && privilege != "ALL")
        ThrowOra(2225);
    if (!plsql && privilege == "EXECUTE")
        ThrowOra(2224);
    if (obj.type == "SEQUENCE" && privilege != "SELECT" && privilege != "ALTER" && privilege != "ALL")
        ThrowOra(2205);
}

std::vector<std::string> Expand(const std::string& privilege, const ObjectRef& obj) {
    if (privilege != "ALL")
        return {privilege};
    if (obj.type == "PACKAGE" || obj.type == "PROCEDURE" || obj.type == "FUNCTION")
        return {"EXECUTE"};
    if (obj.type == "SEQUENCE")
        return {"ALTER", "SELECT"};
    if (obj.type == "VIEW")
        return {"DELETE", "INSERT", "SELECT", "UPDATE"};
    return {"ALTER", "DELETE", "INDEX", "INSERT", "REFERENCES", "SELECT", "UPDATE"};
}

ObjectRef ResolveGrantObject(CExecContext& ctx, const std::vector<std::string>& privileges) {
    auto [owner, name] = ctx.cur.QualifiedName(903);
    auto obj = ResolveObject(ctx.store, owner, name, ctx.Schema());
    bool execute = privileges.size() == 1 && privileges[0] == "EXECUTE";
    if (!obj)
        ThrowOra(execute ? 4042 : 942);
    // The V$ names are public synonyms of the V_$ views; fixed views cannot be granted.
    if (obj->owner == "SYS" && (obj->writtenName.rfind("V$", 0) == 0 || obj->writtenName.rfind("GV$", 0) == 0))
        ThrowOra(2030);
    return *obj;
}

enum class EGrantRight { None, Own, GrantOption, AnyObjectPrivilege };

// Why the session may grant `privilege` on `obj`. A grant made through GRANT ANY OBJECT
// PRIVILEGE is recorded as the owner's; like every ANY privilege it does not reach the SYS
// schema while O7_DICTIONARY_ACCESSIBILITY is false.
EGrantRight GrantRight(CExecContext& ctx, const ObjectRef& obj, const std::string& privilege) {
    const std::string& me = ctx.session.EffectiveUser();
    if (ctx.session.IsSys() || obj.owner == me)
        return EGrantRight::Own;
    if (ctx.store.Scalar("SELECT 1 FROM tab_privs WHERE grantee = ? AND owner = ? AND table_name = ? AND privilege = ? "
                         "AND grantable = 'YES'",
                         {me, obj.owner, obj.name, privilege}))
        return EGrantRight::GrantOption;
    if (IsSystemPrivilege("GRANT ANY OBJECT PRIVILEGE", ctx.Code()) &&
        HasSysPriv(ctx.db, ctx.session, "GRANT ANY OBJECT PRIVILEGE") &&
        (obj.owner != "SYS" || ctx.db.DictionaryAccessible()))
        return EGrantRight::AnyObjectPrivilege;
    return EGrantRight::None;
}

void GrantObject(CExecContext& ctx, const std::vector<std::string>& privileges) {
    ObjectRef obj = ResolveGrantObject(ctx, privileges);
    ctx.cur.Expect("TO", 905);
    std::vector<std::string> grantees = ReadGrantees(ctx);
    bool grantable = false;
    if (ctx.cur.Accept("WITH")) {
        if (ctx.cur.Accept("HIERARCHY"))
            ctx.cur.Expect("OPTION");
        else
            ctx.cur.Expect("GRANT"), ctx.cur.Expect("OPTION"), grantable = true;
    }
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    for (const auto& p : privileges) {
        if (!IsObjectPrivilege(p))
            ThrowOra(990);
        CheckObjectPrivilege(p, obj);
    }
    for (const auto& p : privileges)
        for (const auto& each : Expand(p, obj)) {
            const EGrantRight right = GrantRight(ctx, obj, each);
            if (right == EGrantRight::None)
                ThrowOra(1031);
            const std::string grantor =
                right == EGrantRight::AnyObjectPrivilege ? obj.owner : ctx.session.EffectiveUser();
            for (const auto& g : grantees) {
                if (grantable && g == "PUBLIC")
                    ThrowOra(1926);
                ctx.store.Exec("INSERT INTO tab_privs VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(grantee, owner, "
                               "table_name, privilege) DO UPDATE SET grantable = CASE WHEN ?6 = 'YES' THEN 'YES' "
                               "ELSE grantable END",
                               {g, obj.owner, obj.name, grantor, each, grantable ? "YES" : "NO"});
            }
        }
}

} // namespace

void ExecGrant(CExecContext& ctx) {
    std::vector<std::string> items = ReadList(ctx.cur);
    if (ctx.cur.Accept("ON"))
        return GrantObject(ctx, items);
    ctx.cur.Expect("TO", 905);
    std::vector<std::string> grantees = ReadGrantees(ctx);
    bool admin = false;
    if (ctx.cur.Accept("WITH")) {
        ctx.cur.Expect("ADMIN", 905);
        ctx.cur.Expect("OPTION", 905);
        admin = true;
    }
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    GrantSystem(ctx, items, grantees, admin);
}

void ExecRevoke(CExecContext& ctx) {
    std::vector<std::string> items = ReadList(ctx.cur);
    if (ctx.cur.Accept("ON")) {
        ObjectRef obj = ResolveGrantObject(ctx, items);
        ctx.cur.Expect("FROM", 905);
        std::vector<std::string> grantees = ReadGrantees(ctx);
        ctx.cur.ExpectEnd();
        ctx.ImplicitCommit();
        for (const auto& p : items)
            for (const auto& each : Expand(p, obj))
                for (const auto& g : grantees) {
                    ctx.store.Exec("DELETE FROM tab_privs WHERE grantee = ? AND owner = ? AND table_name = ? AND "
                                   "privilege = ?",
                                   {g, obj.owner, obj.name, each});
                    if (ctx.store.Changes() == 0)
                        ThrowOra(1927);
                }
        return;
    }
    ctx.cur.Expect("FROM", 905);
    std::vector<std::string> grantees = ReadGrantees(ctx);
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "GRANT ANY PRIVILEGE") && !HasSysPriv(ctx.db, ctx.session, "GRANT ANY ROLE"))
        ThrowOra(1031);
    for (const auto& item : items)
        for (const auto& g : grantees) {
            if (RoleExists(ctx.store, item)) {
                ctx.store.Exec("DELETE FROM role_privs WHERE grantee = ? AND granted_role = ?", {g, item});
                if (ctx.store.Changes() == 0)
                    throw COraError{1951, item, "ORA-01951: ROLE '" + item + "' not granted to '" + g + "'"};
            } else {
                ctx.store.Exec("DELETE FROM sys_privs WHERE grantee = ? AND privilege = ?", {g, item});
                if (ctx.store.Changes() == 0)
                    ThrowOra(1952, g);
            }
        }
}

} // namespace tamrel::sandbox
