#pragma once
// What one connected session holds: who it is, and its uncommitted changes.
#include "db/sandbox/SandboxStore.h"

#include <map>
#include <set>
#include <string>

namespace tamrel::sandbox {

struct PendingTable {
    std::vector<Row> inserted;
    std::set<long long> deleted;      // committed rows this session deleted
    std::map<long long, Row> updated; // committed rows this session changed
};

struct CSessionState {
    int id = 0;
    std::string user;   // the authenticated user, upper case
    std::string schema; // current schema (SYS for SYSDBA, PUBLIC for SYSOPER)
    bool sysdba = false;
    bool sysoper = false;
    std::map<long long, PendingTable> pending; // by table object id
    std::map<std::string, std::string> nls;

    // The user whose privileges apply: SYS when connected as SYSDBA.
    const std::string& EffectiveUser() const { return schema; }
    bool IsSys() const { return sysdba || schema == "SYS"; }
};

} // namespace tamrel::sandbox
