#include "db/sandbox/ReleaseCatalog.h"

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

struct Since {
    const char* name;
    int code;
};

// Dynamic performance views (without the V$ prefix) and the release that brought them.
const Since kDynamicViews[] = {
    {"ACCESS", 73},
    {"ARCHIVE", 73},
    {"BGPROCESS", 73},
    {"CIRCUIT", 73},
    {"CONTROLFILE", 73},
    {"DATABASE", 73},
    {"DATAFILE", 73},
    {"DBFILE", 73},
    {"DB_OBJECT_CACHE", 73},
    {"DB_PIPES", 73},
    {"DISPATCHER", 73},
    {"FILESTAT", 73},
    {"INSTANCE", 73},
    {"LATCH", 73},
    {"LATCHHOLDER", 73},
    {"LATCHNAME", 73},
    {"LATCH_CHILDREN", 73},
    {"LATCH_PARENT", 73},
    {"LIBRARYCACHE", 73},
    {"LICENSE", 73},
    {"LOCK", 73},
    {"LOCKED_OBJECT", 73},
    {"LOG", 73},
    {"LOGFILE", 73},
    {"LOG_HISTORY", 73},
    {"MYSTAT", 73},
    {"NLS_PARAMETERS", 73},
    {"OPEN_CURSOR", 73},
    {"OPTION", 73},
    {"PARAMETER", 73},
    {"PROCESS", 73},
    {"RESOURCE", 73},
    {"ROLLNAME", 73},
    {"ROLLSTAT", 73},
    {"ROWCACHE", 73},
    {"SESSION", 73},
    {"SESSION_CURSOR_CACHE", 73},
    {"SESSION_EVENT", 73},
    {"SESSION_WAIT", 73},
    {"SESSTAT", 73},
    {"SESS_IO", 73},
    {"SGA", 73},
    {"SGASTAT", 73},
    {"SHARED_SERVER", 73},
    {"SORT_SEGMENT", 73},
    {"SQL", 73},
    {"SQLAREA", 73},
    {"SQLTEXT", 73},
    {"SQLTEXT_WITH_NEWLINES", 73},
    {"STATNAME", 73},
    {"SYSSTAT", 73},
    {"SYSTEM_EVENT", 73},
    {"SYSTEM_PARAMETER", 73},
    {"THREAD", 73},
    {"TIMER", 73},
    {"TRANSACTION", 73},
    {"VERSION", 73},
    {"WAITSTAT", 73},
    {"BUFFER_POOL", 80},
    {"ENQUEUE_LOCK", 80},
    {"EVENT_NAME", 80},
    {"RESOURCE_LIMIT", 80},
    {"SESSION_CONNECT_INFO", 80},
    {"SESSION_LONGOPS", 80},
    {"TABLESPACE", 80},
    {"BUFFER_POOL_STATISTICS", 81},
    {"SORT_USAGE", 81},
    {"SQL_SHARED_CURSOR", 81},
    {"TEMPFILE", 81},
    {"TEMPSTAT", 81},
    {"TEMP_SPACE_HEADER", 81},
    {"DB_CACHE_ADVICE", 90},
    {"PGASTAT", 90},
    {"SGA_DYNAMIC_COMPONENTS", 90},
    {"SPPARAMETER", 90},
    {"SQL_PLAN", 90},
    {"SQL_WORKAREA", 90},
    {"SQL_WORKAREA_ACTIVE", 90},
    {"UNDOSTAT", 90},
    {"PGA_TARGET_ADVICE", 92},
    {"SEGMENT_STATISTICS", 92},
    {"SEGSTAT", 92},
    {"SHARED_POOL_ADVICE", 92},
    {"SQL_PLAN_STATISTICS", 92},
    {"SQL_PLAN_STATISTICS_ALL", 92},
    {"ACTIVE_SESSION_HISTORY", 101},
    {"EVENT_HISTOGRAM", 101},
    {"OSSTAT", 101},
    {"SERVICES", 101},
    {"SERVICE_STATS", 101},
    {"SESSION_WAIT_CLASS", 101},
    {"SESSION_WAIT_HISTORY", 101},
    {"SESS_TIME_MODEL", 101},
    {"SQL_BIND_CAPTURE", 101},
    {"SYSMETRIC", 101},
    {"SYSMETRIC_HISTORY", 101},
    {"SYSTEM_WAIT_CLASS", 101},
    {"SYS_TIME_MODEL", 101},
    {"PROCESS_MEMORY", 102},
    {"SQLSTATS", 102},
    {"DIAG_INFO", 111},
    {"SQL_MONITOR", 111},
    {"SQL_PLAN_MONITOR", 111},
    {"CONTAINERS", 121},
    {"PDBS", 121},
};

const Since kPackages[] = {
    {"STANDARD", 73},
    {"DBMS_STANDARD", 73},
    {"DBMS_ALERT", 73},
    {"DBMS_APPLICATION_INFO", 73},
    {"DBMS_DDL", 73},
    {"DBMS_DESCRIBE", 73},
    {"DBMS_JOB", 73},
    {"DBMS_LOCK", 73},
    {"DBMS_OUTPUT", 73},
    {"DBMS_PIPE", 73},
    {"DBMS_SESSION", 73},
    {"DBMS_SHARED_POOL", 73},
    {"DBMS_SNAPSHOT", 73},
    {"DBMS_SPACE", 73},
    {"DBMS_SQL", 73},
    {"DBMS_SYSTEM", 73},
    {"DBMS_TRANSACTION", 73},
    {"DBMS_UTILITY", 73},
    {"UTL_FILE", 73},
    {"UTL_HTTP", 73},
    {"DBMS_AQ", 80},
    {"DBMS_AQADM", 80},
    {"DBMS_LOB", 80},
    {"DBMS_RANDOM", 80},
    {"DBMS_ROWID", 80},
    {"DBMS_DEBUG", 81},
    {"DBMS_LOGMNR", 81},
    {"DBMS_OBFUSCATION_TOOLKIT", 81},
    {"DBMS_REPAIR", 81},
    {"DBMS_RESOURCE_MANAGER", 81},
    {"DBMS_SPACE_ADMIN", 81},
    {"DBMS_STATS", 81},
    {"DBMS_TRACE", 81},
    {"UTL_SMTP", 81},
    {"UTL_TCP", 81},
    {"DBMS_FGA", 90},
    {"DBMS_FLASHBACK", 90},
    {"DBMS_LDAP", 90},
    {"DBMS_METADATA", 90},
    {"DBMS_REDEFINITION", 90},
    {"DBMS_XMLGEN", 90},
    {"UTL_ENCODE", 90},
    {"DBMS_STORAGE_MAP", 92},
    {"DBMS_STREAMS", 92},
    {"DBMS_STREAMS_ADM", 92},
    {"DBMS_XMLDOM", 92},
    {"DBMS_XPLAN", 92},
    {"DBMS_ADVISOR", 101},
    // 8i and 9i have it only once profload.sql has run; 10g creates it with the database.
    {"DBMS_PROFILER", 101},
    {"DBMS_CRYPTO", 101},
    {"DBMS_DATAPUMP", 101},
    {"DBMS_FILE_TRANSFER", 101},
    {"DBMS_MONITOR", 101},
    {"DBMS_SCHEDULER", 101},
    {"DBMS_SERVER_ALERT", 101},
    {"DBMS_SQLTUNE", 101},
    {"DBMS_WORKLOAD_REPOSITORY", 101},
    {"UTL_MAIL", 101},
    {"DBMS_AUTO_TASK_ADMIN", 111},
    {"DBMS_SPM", 111},
    {"DBMS_SQLDIAG", 111},
    {"DBMS_PDB", 121},
};

// Static dictionary views; DBA_, ALL_ and USER_ forms as noted.
const Since kDictionaryViews[] = {
    {"DBA_USERS", 73},
    {"DBA_ROLES", 73},
    {"DBA_ROLE_PRIVS", 73},
    {"DBA_SYS_PRIVS", 73},
    {"DBA_TAB_PRIVS", 73},
    {"DBA_COL_PRIVS", 73},
    {"DBA_TS_QUOTAS", 73},
    {"DBA_PROFILES", 73},
    {"DBA_TABLESPACES", 73},
    {"DBA_DATA_FILES", 73},
    {"DBA_FREE_SPACE", 73},
    {"DBA_SEGMENTS", 73},
    {"DBA_EXTENTS", 73},
    {"DBA_ROLLBACK_SEGS", 73},
    {"DBA_OBJECTS", 73},
    {"DBA_TABLES", 73},
    {"DBA_TAB_COLUMNS", 73},
    {"DBA_INDEXES", 73},
    {"DBA_IND_COLUMNS", 73},
    {"DBA_VIEWS", 73},
    {"DBA_SYNONYMS", 73},
    {"DBA_SEQUENCES", 73},
    {"DBA_SOURCE", 73},
    {"DBA_ERRORS", 73},
    {"DBA_TRIGGERS", 73},
    {"DBA_CONSTRAINTS", 73},
    {"DBA_CONS_COLUMNS", 73},
    {"DBA_DEPENDENCIES", 73},
    {"DBA_CLUSTERS", 73},
    {"DBA_DB_LINKS", 73},
    {"DBA_JOBS", 73},
    {"DBA_AUDIT_TRAIL", 73},
    {"DBA_TAB_COMMENTS", 73},
    {"DBA_COL_COMMENTS", 73},
    {"DBA_TAB_PARTITIONS", 80},
    {"DBA_TEMP_FILES", 81},
    {"DBA_PROCEDURES", 90},
    {"DBA_UNDO_EXTENTS", 90},
    {"DBA_RECYCLEBIN", 101},
    {"DBA_HIST_SNAPSHOT", 101},
    {"DBA_SCHEDULER_JOBS", 101},
    {"ALL_USERS", 73},
    {"ALL_OBJECTS", 73},
    {"ALL_TABLES", 73},
    {"ALL_VIEWS", 73},
    {"ALL_TAB_COLUMNS", 73},
    {"ALL_SYNONYMS", 73},
    {"ALL_SEQUENCES", 73},
    {"ALL_SOURCE", 73},
    {"ALL_ERRORS", 73},
    {"USER_USERS", 73},
    {"USER_OBJECTS", 73},
    {"USER_TABLES", 73},
    {"USER_VIEWS", 73},
    {"USER_TAB_COLUMNS", 73},
    {"USER_SEQUENCES", 73},
    {"USER_SOURCE", 73},
    {"USER_ERRORS", 73},
    {"USER_ROLE_PRIVS", 73},
    {"USER_SYS_PRIVS", 73},
    {"USER_TAB_PRIVS", 73},
    {"USER_TS_QUOTAS", 73},
    {"SESSION_PRIVS", 73},
    {"SESSION_ROLES", 73},
    {"DICTIONARY", 73},
    {"DICT", 73},
    {"TAB", 73},
    {"DATABASE_PROPERTIES", 90},
};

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
    for (const auto& v : kDynamicViews) {
        if (v.code > code)
            continue;
        out.push_back({std::string("V_$") + v.name, "VIEW", std::string("V$") + v.name});
        if (code >= 80)
            out.push_back({std::string("GV_$") + v.name, "VIEW", std::string("GV$") + v.name});
    }
    for (const auto& v : kDictionaryViews)
        if (v.code <= code)
            out.push_back({v.name, "VIEW", v.name});
    for (const auto& p : kPackages) {
        if (p.code > code)
            continue;
        out.push_back({p.name, "PACKAGE", p.name});
        out.push_back({p.name, "PACKAGE BODY", ""});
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
const Since kSystemPrivileges[] = {
    {"ALTER ANY INDEX", 73},
    {"ALTER ANY PROCEDURE", 73},
    {"ALTER ANY ROLE", 73},
    {"ALTER ANY SEQUENCE", 73},
    {"ALTER ANY TABLE", 73},
    {"ALTER DATABASE", 73},
    {"ALTER PROFILE", 73},
    {"ALTER SESSION", 73},
    {"ALTER SYSTEM", 73},
    {"ALTER TABLESPACE", 73},
    {"ALTER USER", 73},
    {"ANALYZE ANY", 73},
    {"AUDIT ANY", 73},
    {"AUDIT SYSTEM", 73},
    {"BACKUP ANY TABLE", 73},
    {"BECOME USER", 73},
    {"COMMENT ANY TABLE", 73},
    {"CREATE ANY INDEX", 73},
    {"CREATE ANY PROCEDURE", 73},
    {"CREATE ANY SEQUENCE", 73},
    {"CREATE ANY SYNONYM", 73},
    {"CREATE ANY TABLE", 73},
    {"CREATE ANY TRIGGER", 73},
    {"CREATE ANY VIEW", 73},
    {"CREATE CLUSTER", 73},
    {"CREATE DATABASE LINK", 73},
    {"CREATE PROCEDURE", 73},
    {"CREATE PROFILE", 73},
    {"CREATE PUBLIC SYNONYM", 73},
    {"CREATE ROLE", 73},
    {"CREATE ROLLBACK SEGMENT", 73},
    {"CREATE SEQUENCE", 73},
    {"CREATE SESSION", 73},
    {"CREATE SYNONYM", 73},
    {"CREATE TABLE", 73},
    {"CREATE TABLESPACE", 73},
    {"CREATE TRIGGER", 73},
    {"CREATE USER", 73},
    {"CREATE VIEW", 73},
    {"DELETE ANY TABLE", 73},
    {"DROP ANY INDEX", 73},
    {"DROP ANY PROCEDURE", 73},
    {"DROP ANY ROLE", 73},
    {"DROP ANY SEQUENCE", 73},
    {"DROP ANY SYNONYM", 73},
    {"DROP ANY TABLE", 73},
    {"DROP ANY VIEW", 73},
    {"DROP PUBLIC SYNONYM", 73},
    {"DROP TABLESPACE", 73},
    {"DROP USER", 73},
    {"EXECUTE ANY PROCEDURE", 73},
    {"FORCE ANY TRANSACTION", 73},
    {"FORCE TRANSACTION", 73},
    {"GRANT ANY PRIVILEGE", 73},
    {"GRANT ANY ROLE", 73},
    {"INSERT ANY TABLE", 73},
    {"LOCK ANY TABLE", 73},
    {"MANAGE TABLESPACE", 73},
    {"RESTRICTED SESSION", 73},
    {"SELECT ANY SEQUENCE", 73},
    {"SELECT ANY TABLE", 73},
    {"UNLIMITED TABLESPACE", 73},
    {"UPDATE ANY TABLE", 73},
    {"SYSDBA", 73},
    {"SYSOPER", 73},
    {"CREATE TYPE", 80},
    {"CREATE ANY TYPE", 80},
    {"CREATE INDEXTYPE", 81},
    {"CREATE OPERATOR", 81},
    {"QUERY REWRITE", 81},
    {"GRANT ANY OBJECT PRIVILEGE", 90},
    {"SELECT ANY DICTIONARY", 90},
    {"DEBUG CONNECT SESSION", 90},
    {"FLASHBACK ANY TABLE", 90},
    {"ADVISOR", 101},
    {"CREATE JOB", 101},
    {"SELECT ANY TRANSACTION", 101},
};
} // namespace

std::vector<std::string> DbaRolePrivileges(int code) {
    std::vector<std::string> out;
    for (const auto& p : kSystemPrivileges) {
        std::string name = p.name;
        if (p.code > code || name == "SYSDBA" || name == "SYSOPER" || name == "UNLIMITED TABLESPACE")
            continue;
        out.push_back(name);
    }
    return out;
}

bool IsSystemPrivilege(const std::string& privilege, int code) {
    for (const auto& p : kSystemPrivileges)
        if (privilege == p.name)
            return p.code <= code;
    return false;
}

} // namespace tamrel::sandbox
