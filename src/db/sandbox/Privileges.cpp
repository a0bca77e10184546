#include "db/sandbox/Privileges.h"

namespace tamrel::sandbox {
namespace {

bool GrantedTo(CStore& store, const std::string& grantee, const std::string& privilege) {
    return store.Scalar("SELECT 1 FROM sys_privs WHERE grantee = ? AND privilege = ?", {grantee, privilege})
        .has_value();
}

bool IsDictionaryObject(const ObjectRef& o) {
    return o.owner == "SYS" &&
           (o.name.rfind("DBA_", 0) == 0 || o.name.rfind("V_$", 0) == 0 || o.name.rfind("GV_$", 0) == 0);
}

const char* AnyPrivilegeFor(const std::string& privilege, const std::string& type) {
    if (type == "PACKAGE" || type == "PROCEDURE" || type == "FUNCTION")
        return privilege == "EXECUTE" ? "EXECUTE ANY PROCEDURE" : nullptr;
    if (type == "SEQUENCE")
        return privilege == "SELECT" ? "SELECT ANY SEQUENCE" : nullptr;
    if (privilege == "SELECT")
        return "SELECT ANY TABLE";
    if (privilege == "INSERT")
        return "INSERT ANY TABLE";
    if (privilege == "UPDATE")
        return "UPDATE ANY TABLE";
    if (privilege == "DELETE")
        return "DELETE ANY TABLE";
    return nullptr;
}

} // namespace

std::set<std::string> EnabledRoles(CStore& store, const std::string& user) {
    std::set<std::string> roles;
    std::vector<std::string> todo = {user, "PUBLIC"};
    while (!todo.empty()) {
        std::string grantee = todo.back();
        todo.pop_back();
        for (auto& r : store.Query("SELECT granted_role FROM role_privs WHERE grantee = ?", {grantee})) {
            std::string role = r[0].value_or("");
            if (roles.insert(role).second)
                todo.push_back(role);
        }
    }
    return roles;
}

bool HasRole(CStore& store, const std::string& user, const std::string& role) {
    return EnabledRoles(store, user).count(role) > 0;
}

bool HasSysPrivDirect(CStore& store, const std::string& user, const std::string& privilege) {
    return user == "SYS" || GrantedTo(store, user, privilege) || GrantedTo(store, "PUBLIC", privilege);
}

bool HasSysPrivAny(CStore& store, const std::string& user, const std::string& privilege) {
    if (HasSysPrivDirect(store, user, privilege))
        return true;
    for (const auto& role : EnabledRoles(store, user))
        if (GrantedTo(store, role, privilege))
            return true;
    return false;
}

bool HasSysPriv(CSandboxDatabase& db, const CSessionState& session, const std::string& privilege) {
    if (session.IsSys())
        return true;
    return HasSysPrivAny(db.Store(), session.EffectiveUser(), privilege);
}

bool CanAccess(CSandboxDatabase& db, const std::string& user, bool sysdba, const ObjectRef& object,
               const std::string& privilege, bool directOnly) {
    CStore& store = db.Store();
    if (sysdba || user == "SYS" || object.owner == user)
        return true;
    std::vector<std::string> grantees = {user, "PUBLIC"};
    if (!directOnly)
        for (const auto& role : EnabledRoles(store, user))
            grantees.push_back(role);
    for (const auto& grantee : grantees)
        if (store.Scalar("SELECT 1 FROM tab_privs WHERE grantee = ? AND owner = ? AND table_name = ? AND privilege = ?",
                         {grantee, object.owner, object.name, privilege}))
            return true;
    auto has = [&](const std::string& p) {
        return directOnly ? HasSysPrivDirect(store, user, p) : HasSysPrivAny(store, user, p);
    };
    if (object.owner == "SYS") {
        if (privilege == "SELECT" && has("SELECT ANY DICTIONARY") && db.Code() >= 90)
            return true;
        if (privilege == "SELECT" && !directOnly && IsDictionaryObject(object) &&
            HasRole(store, user, "SELECT_CATALOG_ROLE"))
            return true;
        if (!db.DictionaryAccessible())
            return false;
    }
    const char* any = AnyPrivilegeFor(privilege, object.type);
    return any && has(any);
}

} // namespace tamrel::sandbox
