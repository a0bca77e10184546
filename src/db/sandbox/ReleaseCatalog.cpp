#include "db/sandbox/ReleaseCatalog.h"

#include "db/sandbox/DictionaryFacts.h"
#include "db/sandbox/SqlLexer.h"

#include <algorithm>

namespace tamrel::sandbox {
namespace {

constexpr long long kMb = 1024 * 1024;

std::vector<ReleaseProfile> MakeReleases() {
    std::vector<ReleaseProfile> r;
    r.push_back({"ORA7",
                 7,
                 3,
                 73,
                 "7.3.4.0.0",
                 {"Oracle7 Server Release 7.3.4.0.0 - Production", "PL/SQL Release 2.3.4.0.0 - Production",
                  "CORE Version 3.5.4.0.0 - Production", "TNS for Linux: Version 2.3.4.0.0 - Production",
                  "NLSRTL Version 3.2.4.0.0 - Production"},
                 "Oracle7 Server Release 7.3.4.0.0 - Production\nWith the distributed, replication and parallel "
                 "query options\nPL/SQL Release 2.3.4.0.0 - Production",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 80 * kMb},
                  {"RBS", "PERMANENT", "RBS01.DBF", false, 30 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", false, 20 * kMb},
                  {"TOOLS", "PERMANENT", "TOOLS01.DBF", false, 15 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 10 * kMb}},
                 "SYSTEM",
                 "SYSTEM",
                 "SYSTEM",
                 true});
    r.push_back({"ORA8",
                 8,
                 0,
                 80,
                 "8.0.6.0.0",
                 {"Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production", "PL/SQL Release 8.0.6.0.0 - Production",
                  "CORE Version 4.0.6.0.0 - Production", "TNS for Linux: Version 8.0.6.0.0 - Production",
                  "NLSRTL Version 3.3.2.0.0 - Production"},
                 "Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production\nWith the Partitioning and Objects "
                 "options\nPL/SQL Release 8.0.6.0.0 - Production",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 120 * kMb},
                  {"RBS", "PERMANENT", "RBS01.DBF", false, 50 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", false, 20 * kMb},
                  {"TOOLS", "PERMANENT", "TOOLS01.DBF", false, 15 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 10 * kMb},
                  {"INDX", "PERMANENT", "INDX01.DBF", false, 10 * kMb}},
                 "SYSTEM",
                 "SYSTEM",
                 "SYSTEM",
                 true});
    r.push_back({"ORA8I",
                 8,
                 1,
                 81,
                 "8.1.7.0.0",
                 {"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production", "PL/SQL Release 8.1.7.0.0 - Production",
                  "CORE 8.1.7.0.0 Production", "TNS for Linux: Version 8.1.7.0.0 - Production",
                  "NLSRTL Version 3.4.1.0.0 - Production"},
                 "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production\nWith the Partitioning option\nJServer "
                 "Release 8.1.7.0.0 - Production",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 250 * kMb},
                  {"RBS", "PERMANENT", "RBS01.DBF", false, 50 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", false, 40 * kMb},
                  {"TOOLS", "PERMANENT", "TOOLS01.DBF", false, 20 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 20 * kMb},
                  {"INDX", "PERMANENT", "INDX01.DBF", false, 20 * kMb},
                  {"DRSYS", "PERMANENT", "DR01.DBF", false, 20 * kMb}},
                 "TOOLS",
                 "SYSTEM",
                 "SYSTEM",
                 true});
    r.push_back({"ORA901",
                 9,
                 0,
                 90,
                 "9.0.1.0.0",
                 {"Oracle9i Enterprise Edition Release 9.0.1.0.0 - Production", "PL/SQL Release 9.0.1.0.0 - Production",
                  "CORE 9.0.1.0.0 Production", "TNS for Linux: Version 9.0.1.0.0 - Production",
                  "NLSRTL Version 9.0.1.0.0 - Production"},
                 "Oracle9i Enterprise Edition Release 9.0.1.0.0 - Production\nWith the Partitioning option\nJServer "
                 "Release 9.0.1.0.0 - Production",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 325 * kMb},
                  {"UNDOTBS", "UNDO", "UNDOTBS01.DBF", false, 200 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 40 * kMb},
                  {"CWMLITE", "PERMANENT", "CWMLITE01.DBF", false, 20 * kMb},
                  {"DRSYS", "PERMANENT", "DRSYS01.DBF", false, 20 * kMb},
                  {"EXAMPLE", "PERMANENT", "EXAMPLE01.DBF", false, 150 * kMb},
                  {"INDX", "PERMANENT", "INDX01.DBF", false, 25 * kMb},
                  {"TOOLS", "PERMANENT", "TOOLS01.DBF", false, 10 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 25 * kMb}},
                 "SYSTEM",
                 "SYSTEM",
                 "TEMP",
                 false});
    r.push_back({"ORA9I",
                 9,
                 2,
                 92,
                 "9.2.0.1.0",
                 {"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production", "PL/SQL Release 9.2.0.1.0 - Production",
                  "CORE 9.2.0.1.0 Production", "TNS for Linux: Version 9.2.0.1.0 - Production",
                  "NLSRTL Version 9.2.0.1.0 - Production"},
                 "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production\nWith the Partitioning, OLAP and Oracle "
                 "Data Mining options\nJServer Release 9.2.0.1.0 - Production",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 400 * kMb},
                  {"UNDOTBS1", "UNDO", "UNDOTBS01.DBF", false, 200 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 40 * kMb},
                  {"CWMLITE", "PERMANENT", "CWMLITE01.DBF", false, 20 * kMb},
                  {"DRSYS", "PERMANENT", "DRSYS01.DBF", false, 20 * kMb},
                  {"EXAMPLE", "PERMANENT", "EXAMPLE01.DBF", false, 150 * kMb},
                  {"INDX", "PERMANENT", "INDX01.DBF", false, 25 * kMb},
                  {"ODM", "PERMANENT", "ODM01.DBF", false, 20 * kMb},
                  {"TOOLS", "PERMANENT", "TOOLS01.DBF", false, 10 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 25 * kMb},
                  {"XDB", "PERMANENT", "XDB01.DBF", false, 40 * kMb}},
                 "SYSTEM",
                 "SYSTEM",
                 "TEMP",
                 false});
    r.push_back({"ORA101",
                 10,
                 1,
                 101,
                 "10.1.0.2.0",
                 {"Oracle Database 10g Enterprise Edition Release 10.1.0.2.0 - Prod",
                  "PL/SQL Release 10.1.0.2.0 - Production", "CORE\t10.1.0.2.0\tProduction",
                  "TNS for Linux: Version 10.1.0.2.0 - Production", "NLSRTL Version 10.1.0.2.0 - Production"},
                 "Oracle Database 10g Enterprise Edition Release 10.1.0.2.0 - Production\nWith the Partitioning, "
                 "OLAP and Data Mining options",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 450 * kMb},
                  {"UNDOTBS1", "UNDO", "UNDOTBS01.DBF", false, 30 * kMb},
                  {"SYSAUX", "PERMANENT", "SYSAUX01.DBF", false, 220 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 20 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 5 * kMb},
                  {"EXAMPLE", "PERMANENT", "EXAMPLE01.DBF", false, 100 * kMb}},
                 "SYSTEM",
                 "USERS",
                 "TEMP",
                 false});
    r.push_back({"ORA10G",
                 10,
                 2,
                 102,
                 "10.2.0.1.0",
                 {"Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Prod",
                  "PL/SQL Release 10.2.0.1.0 - Production", "CORE\t10.2.0.1.0\tProduction",
                  "TNS for Linux: Version 10.2.0.1.0 - Production", "NLSRTL Version 10.2.0.1.0 - Production"},
                 "Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Production\nWith the Partitioning, "
                 "OLAP and Data Mining options",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 480 * kMb},
                  {"UNDOTBS1", "UNDO", "UNDOTBS01.DBF", false, 30 * kMb},
                  {"SYSAUX", "PERMANENT", "SYSAUX01.DBF", false, 250 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 20 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 5 * kMb},
                  {"EXAMPLE", "PERMANENT", "EXAMPLE01.DBF", false, 100 * kMb}},
                 "SYSTEM",
                 "USERS",
                 "TEMP",
                 false});
    r.push_back({"ORA19C",
                 19,
                 0,
                 190,
                 "19.0.0.0.0",
                 {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production"},
                 "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production\nVersion 19.3.0.0.0",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 900 * kMb},
                  {"SYSAUX", "PERMANENT", "SYSAUX01.DBF", false, 550 * kMb},
                  {"UNDOTBS1", "UNDO", "UNDOTBS01.DBF", false, 340 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 32 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 5 * kMb}},
                 "SYSTEM",
                 "USERS",
                 "TEMP",
                 false});
    // A container database: the service is its root, each PDB has its own service.
    r.push_back({"ORA23AI",
                 23,
                 0,
                 230,
                 "23.0.0.0.0",
                 {"Oracle Database 23ai Free Release 23.0.0.0.0 - Develop, Learning, and Running for Free"},
                 "Oracle Database 23ai Free Release 23.0.0.0.0 - Develop, Learning, and Running for Free\nVersion "
                 "23.4.0.24.05",
                 {{"SYSTEM", "PERMANENT", "SYSTEM01.DBF", false, 1100 * kMb},
                  {"SYSAUX", "PERMANENT", "SYSAUX01.DBF", false, 600 * kMb},
                  {"UNDOTBS1", "UNDO", "UNDOTBS01.DBF", false, 100 * kMb},
                  {"TEMP", "TEMPORARY", "TEMP01.DBF", true, 20 * kMb},
                  {"USERS", "PERMANENT", "USERS01.DBF", false, 5 * kMb}},
                 "SYSTEM",
                 "USERS",
                 "TEMP",
                 false,
                 {"ORA23AI_PDB1", "ORA23AI_PDB2"}});
    return r;
}

} // namespace

const std::vector<ReleaseProfile>& AllReleases() {
    static const std::vector<ReleaseProfile> releases = MakeReleases();
    return releases;
}

const ReleaseProfile* FindRelease(const std::string& service) {
    std::string wanted = ToUpper(service);
    for (const auto& r : AllReleases())
        if (wanted == r.service)
            return &r;
    return nullptr;
}

const ReleaseProfile* FindReleaseByCode(int code) {
    for (const auto& r : AllReleases())
        if (r.code == code)
            return &r;
    return nullptr;
}

std::vector<ServiceProfile> AllServices() {
    std::vector<ServiceProfile> out;
    for (const auto& r : AllReleases()) {
        if (r.pdbs.empty()) {
            out.push_back({r.service, &r, 0, {}, {}});
            continue;
        }
        out.push_back({r.service, &r, 1, kRootContainer, r.service});
        int conId = 3;
        for (const auto& pdb : r.pdbs)
            out.push_back({pdb, &r, conId++, pdb, r.service});
    }
    return out;
}

bool FindService(const std::string& service, ServiceProfile& out) {
    std::string wanted = ToUpper(service);
    for (auto& s : AllServices())
        if (s.service == wanted) {
            out = std::move(s);
            return true;
        }
    return false;
}

std::vector<SysObject> SysObjectsOf(int code) {
    std::vector<SysObject> out;
    // Facts with a name are notes about an object, not the object itself.
    for (const auto& f : DictionaryFacts()) {
        if (!f.HoldsOn(code) || !f.name.empty())
            continue;
        if (f.kind == "view" && f.object.rfind("V$", 0) == 0) {
            std::string rest = f.object.substr(2);
            out.push_back({"V_$" + rest, "VIEW", f.object});
            if (code >= 80)
                out.push_back({"GV_$" + rest, "VIEW", "GV$" + rest});
        }
    }
    for (const auto& f : DictionaryFacts())
        if (f.kind == "view" && f.name.empty() && f.object.rfind("V$", 0) != 0 && f.HoldsOn(code))
            out.push_back({f.object, "VIEW", f.object});
    for (const auto& f : DictionaryFacts()) {
        if (f.kind != "package" || !f.name.empty() || !f.HoldsOn(code))
            continue;
        out.push_back({f.object, "PACKAGE", f.object});
        out.push_back({f.object, "PACKAGE BODY", ""});
    }
    out.push_back({"DUAL", "TABLE", "DUAL"});
    return out;
}

std::vector<std::string> ConnectRolePrivileges(int code) {
    if (code >= 102)
        return {"CREATE SESSION"};
    return {"ALTER SESSION",  "CREATE CLUSTER", "CREATE DATABASE LINK", "CREATE SEQUENCE",
            "CREATE SESSION", "CREATE SYNONYM", "CREATE TABLE",         "CREATE VIEW"};
}

std::vector<std::string> ResourceRolePrivileges(int code) {
    std::vector<std::string> p = {"CREATE CLUSTER", "CREATE PROCEDURE", "CREATE SEQUENCE", "CREATE TABLE",
                                  "CREATE TRIGGER"};
    if (code >= 80)
        p.push_back("CREATE TYPE");
    if (code >= 81) {
        p.push_back("CREATE INDEXTYPE");
        p.push_back("CREATE OPERATOR");
    }
    return p;
}

namespace {
// The system privileges of the facts (a privilege fact without a name; named ones are
// notes about how privileges behave).
bool IsPrivilegeFact(const DictionaryFact& f) {
    return f.kind == "privilege" && f.name.empty();
}
} // namespace

std::vector<std::string> DbaRolePrivileges(int code) {
    std::vector<std::string> out;
    for (const auto& f : DictionaryFacts()) {
        if (!IsPrivilegeFact(f) || !f.HoldsOn(code) || f.object == "SYSDBA" || f.object == "SYSOPER" ||
            f.object == "UNLIMITED TABLESPACE")
            continue;
        out.push_back(f.object);
    }
    return out;
}

bool IsStaticParameter(const std::string& name, int code) {
    const DictionaryFact* nearest = nullptr;
    for (const auto& f : DictionaryFacts()) {
        if (f.kind != "parameter" || f.object != name || f.first > code)
            continue;
        if (f.HoldsOn(code))
            return f.type == "static";
        if (!nearest || f.last > nearest->last)
            nearest = &f;
    }
    return nearest && nearest->type == "static";
}

bool IsSystemPrivilege(const std::string& privilege, int code) {
    for (const auto& f : DictionaryFacts())
        if (IsPrivilegeFact(f) && f.object == privilege && f.HoldsOn(code))
            return true;
    return false;
}

} // namespace tamrel::sandbox
