#pragma once
// Privilege checks of the simulated server.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/SandboxDatabase.h"
#include "db/sandbox/SessionState.h"

#include <set>
#include <string>

namespace tamrel::sandbox {

// Roles enabled for `user`, through any chain of role grants (PUBLIC's included).
std::set<std::string> EnabledRoles(CStore& store, const std::string& user);
bool HasRole(CStore& store, const std::string& user, const std::string& role);

// A system privilege held by the session's user (SYS holds every one).
bool HasSysPriv(CSandboxDatabase& db, const CSessionState& session, const std::string& privilege);
// Held directly or through PUBLIC, as stored program units and views need it.
bool HasSysPrivDirect(CStore& store, const std::string& user, const std::string& privilege);
bool HasSysPrivAny(CStore& store, const std::string& user, const std::string& privilege);

// Whether `user` may use `object` with `privilege` (SELECT, INSERT, UPDATE, DELETE,
// EXECUTE). `directOnly` ignores roles, as for the owner of a view.
bool CanAccess(CSandboxDatabase& db, const std::string& user, bool sysdba, const ObjectRef& object,
               const std::string& privilege, bool directOnly);

} // namespace tamrel::sandbox
