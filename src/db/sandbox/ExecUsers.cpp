// CREATE / ALTER / DROP USER, CREATE / DROP ROLE.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/PasswordHash.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxSeeder.h"

#include <cstdlib>

namespace tamrel::sandbox {
namespace {

struct UserClauses {
    std::optional<std::string> password;
    std::optional<std::string> defaultTs;
    std::optional<std::string> tempTs;
    std::vector<std::string> quotas;
    std::optional<std::string> accountStatus;
};

// A password is an identifier: unquoted ones must begin with a letter.
std::string Password(CSqlCursor& cur) {
    const Token& t = cur.Peek();
    if (t.kind == TokKind::Ident) {
        cur.Next();
        return cur.Sql().substr(t.begin, t.end - t.begin);
    }
    if (t.kind == TokKind::QuotedIdent && !t.text.empty()) {
        cur.Next();
        return t.text;
    }
    ThrowOra(988);
}

void CheckTablespace(CExecContext& ctx, const std::string& name, bool temporary) {
    auto contents = TablespaceContents(ctx.store, name);
    if (!contents)
        ThrowOra(959, name);
    if (!temporary && *contents == "TEMPORARY")
        ThrowOra(12910, name);
    if (temporary && ctx.Code() >= 90 && *contents != "TEMPORARY")
        ThrowOra(12911, name);
}

void ParseQuota(CExecContext& ctx, UserClauses& c) {
    CSqlCursor& cur = ctx.cur;
    if (!cur.Accept("UNLIMITED")) {
        if (cur.Peek().kind != TokKind::Number)
            ThrowOra(2187);
        cur.Next();
        if (cur.PeekIs("K") || cur.PeekIs("M") || cur.PeekIs("G"))
            cur.Next();
    }
    cur.Expect("ON");
    std::string ts = cur.Name(959);
    if (!TablespaceContents(ctx.store, ts))
        ThrowOra(959, ts);
    c.quotas.push_back(ts);
}

UserClauses ParseClauses(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    UserClauses c;
    while (!cur.AtEnd() && !cur.Peek().IsOp(";")) {
        if (cur.Accept("IDENTIFIED")) {
            if (cur.Accept("EXTERNALLY") || cur.Accept("GLOBALLY")) {
                c.password = "";
                if (cur.Accept("AS"))
                    cur.Next();
                continue;
            }
            cur.Expect("BY", 905);
            c.password = Password(cur);
            if (cur.Accept("REPLACE"))
                Password(cur);
        } else if (cur.Accept("DEFAULT")) {
            if (cur.Accept("ROLE")) {
                while (!cur.AtEnd() && !cur.Peek().IsOp(";"))
                    cur.Next();
                break;
            }
            cur.Expect("TABLESPACE", 922);
            c.defaultTs = cur.Name(959);
            CheckTablespace(ctx, *c.defaultTs, false);
        } else if (cur.Accept("TEMPORARY")) {
            cur.Expect("TABLESPACE", 922);
            c.tempTs = cur.Name(959);
            CheckTablespace(ctx, *c.tempTs, true);
        } else if (cur.Accept("QUOTA")) {
            ParseQuota(ctx, c);
        } else if (cur.Accept("PROFILE")) {
            if (!cur.Accept("DEFAULT")) {
                std::string p = cur.Name(922);
                ThrowOra(2380, p);
            }
        } else if (cur.Accept("ACCOUNT")) {
            if (cur.Accept("LOCK"))
                c.accountStatus = "LOCKED";
            else if (cur.Accept("UNLOCK"))
                c.accountStatus = "OPEN";
            else
                ThrowOra(922);
        } else if (cur.Accept("PASSWORD")) {
            cur.Expect("EXPIRE", 922);
            c.accountStatus = "EXPIRED";
        } else {
            ThrowOra(922);
        }
    }
    cur.ExpectEnd();
    return c;
}

void SaveQuotas(CExecContext& ctx, const std::string& user, const UserClauses& c) {
    for (const auto& ts : c.quotas)
        ctx.store.Exec("INSERT OR REPLACE INTO quotas VALUES(?, ?)", {user, ts});
}

// Users and roles made in a container's root are common and need the C## prefix; in a
// PDB they are local and must not have it.
void CheckContainerName(CExecContext& ctx, const std::string& name) {
    bool common = name.rfind("C##", 0) == 0;
    if (ctx.db.IsRoot() && !common)
        ThrowOra(65096);
    if (ctx.db.IsPdb() && common)
        ThrowOra(65094);
}

} // namespace

void ExecCreateUser(CExecContext& ctx) {
    std::string name = ctx.cur.Name(1935);
    UserClauses c = ParseClauses(ctx);
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "CREATE USER"))
        ThrowOra(1031);
    CheckContainerName(ctx, name);
    if (!c.password)
        ThrowOra(1938);
    if (UserExists(ctx.store, name) || RoleExists(ctx.store, name))
        ThrowOra(1920, name);
    const ReleaseProfile& r = ctx.db.Release();
    long long id = std::atoll(ctx.store.Scalar("SELECT max(user_id) + 1 FROM users").value_or("30").c_str());
    if (id < 30)
        id = 30;
    ctx.store.Exec("INSERT INTO users VALUES(?, ?, ?, ?, ?, ?, ?)",
                   {name, std::to_string(id), PasswordDigest(name, *c.password, ctx.Code()),
                    c.defaultTs.value_or(r.userDefaultTs), c.tempTs.value_or(r.userTempTs), TodayText(),
                    c.accountStatus.value_or("OPEN")});
    SaveQuotas(ctx, name, c);
}

void ExecAlterUser(CExecContext& ctx) {
    std::string name = ctx.cur.Name(1935);
    UserClauses c = ParseClauses(ctx);
    ctx.ImplicitCommit();
    bool onlyOwnPassword =
        name == ctx.session.user && c.password && !c.defaultTs && !c.tempTs && c.quotas.empty() && !c.accountStatus;
    if (!onlyOwnPassword && !HasSysPriv(ctx.db, ctx.session, "ALTER USER"))
        ThrowOra(1031);
    if (!UserExists(ctx.store, name))
        ThrowOra(1918, name);
    if (c.password)
        ctx.store.Exec("UPDATE users SET password = ? WHERE username = ?",
                       {PasswordDigest(name, *c.password, ctx.Code()), name});
    if (c.defaultTs)
        ctx.store.Exec("UPDATE users SET default_ts = ? WHERE username = ?", {*c.defaultTs, name});
    if (c.tempTs)
        ctx.store.Exec("UPDATE users SET temp_ts = ? WHERE username = ?", {*c.tempTs, name});
    if (c.accountStatus)
        ctx.store.Exec("UPDATE users SET account_status = ? WHERE username = ?", {*c.accountStatus, name});
    SaveQuotas(ctx, name, c);
}

void ExecDropUser(CExecContext& ctx) {
    std::string name = ctx.cur.Name(1935);
    bool cascade = ctx.cur.Accept("CASCADE");
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "DROP USER"))
        ThrowOra(1031);
    if (!UserExists(ctx.store, name))
        ThrowOra(1918, name);
    for (const auto& [id, s] : ctx.db.Sessions())
        if (s.user == name)
            ThrowOra(1940);
    bool hasObjects = ctx.store.Scalar("SELECT 1 FROM objects WHERE owner = ?", {name}).has_value();
    if (hasObjects && !cascade)
        ThrowOra(1922, name);
    CStore& s = ctx.store;
    s.Exec("DELETE FROM rowdata WHERE object_id IN (SELECT object_id FROM objects WHERE owner = ?)", {name});
    s.Exec("DELETE FROM columns WHERE object_id IN (SELECT object_id FROM objects WHERE owner = ?)", {name});
    s.Exec("DELETE FROM constraints WHERE object_id IN (SELECT object_id FROM objects WHERE owner = ?)", {name});
    s.Exec("DELETE FROM sequences WHERE object_id IN (SELECT object_id FROM objects WHERE owner = ?)", {name});
    s.Exec("DELETE FROM objects WHERE owner = ?", {name});
    s.Exec("DELETE FROM errors WHERE owner = ?", {name});
    s.Exec("DELETE FROM comments WHERE owner = ?", {name});
    s.Exec("DELETE FROM tab_privs WHERE grantee = ?1 OR owner = ?1", {name});
    s.Exec("DELETE FROM sys_privs WHERE grantee = ?", {name});
    s.Exec("DELETE FROM role_privs WHERE grantee = ?", {name});
    s.Exec("DELETE FROM quotas WHERE username = ?", {name});
    s.Exec("DELETE FROM users WHERE username = ?", {name});
}

void ExecCreateRole(CExecContext& ctx) {
    std::string name = ctx.cur.Name(1935);
    std::string passwordRequired = "NO";
    if (ctx.cur.Accept("NOT")) {
        ctx.cur.Expect("IDENTIFIED", 922);
    } else if (ctx.cur.Accept("IDENTIFIED")) {
        ctx.cur.Expect("BY", 905);
        Password(ctx.cur);
        passwordRequired = "YES";
    }
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "CREATE ROLE"))
        ThrowOra(1031);
    CheckContainerName(ctx, name);
    if (UserExists(ctx.store, name) || RoleExists(ctx.store, name))
        ThrowOra(1921, name);
    ctx.store.Exec("INSERT INTO roles VALUES(?, ?)", {name, passwordRequired});
    // The creator holds the new role with the admin option.
    ctx.store.Exec("INSERT OR REPLACE INTO role_privs VALUES(?, ?, 'YES')", {ctx.session.EffectiveUser(), name});
}

void ExecDropRole(CExecContext& ctx) {
    std::string name = ctx.cur.Name(1935);
    ctx.cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!RoleExists(ctx.store, name))
        ThrowOra(1919, name);
    bool admin = ctx.store
                     .Scalar("SELECT 1 FROM role_privs WHERE grantee = ? AND granted_role = ? AND admin_option = "
                             "'YES'",
                             {ctx.session.EffectiveUser(), name})
                     .has_value();
    if (!admin && !HasSysPriv(ctx.db, ctx.session, "DROP ANY ROLE"))
        ThrowOra(1031);
    ctx.store.Exec("DELETE FROM role_privs WHERE granted_role = ?1 OR grantee = ?1", {name});
    ctx.store.Exec("DELETE FROM sys_privs WHERE grantee = ?", {name});
    ctx.store.Exec("DELETE FROM tab_privs WHERE grantee = ?", {name});
    ctx.store.Exec("DELETE FROM roles WHERE role = ?", {name});
}

} // namespace tamrel::sandbox
