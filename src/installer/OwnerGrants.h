#pragma once
// What the installation's owner step grants TAMREL (CatalogOwner.cpp): the roles and system
// privileges, and from release 12 an unlimited quota on its default tablespace. Verify looks
// for each and a repair grants a missing one again with the same statement.
#include <string>
#include <vector>

namespace tamrel {

struct OwnerGrant {
    const char* name; // "RESOURCE", "CREATE VIEW", ...
    bool role;        // a role (DBA_ROLE_PRIVS) rather than a system privilege (DBA_SYS_PRIVS)
    bool adminOption; // granted WITH ADMIN OPTION
    int fromMajor;    // the first release that has it
};

// The grants for a server of release `major`, in the installation's order.
std::vector<OwnerGrant> CatalogOwnerGrants(int major);

// The statement that grants one of them to TAMREL, as the installation sends it; empty for a
// name that is not one of them.
std::string OwnerGrantStatement(const std::string& name, int major);

// From release 12 on the owner needs a quota: RESOURCE no longer brings UNLIMITED TABLESPACE.
inline constexpr int kOwnerQuotaFromMajor = 12;

} // namespace tamrel
