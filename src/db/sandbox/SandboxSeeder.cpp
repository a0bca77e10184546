#include "db/sandbox/SandboxSeeder.h"

#include "db/sandbox/DataFileNames.h"
#include "db/sandbox/PasswordHash.h"
#include "db/sandbox/SqlLexer.h"
#include "db/sandbox/StorageProfile.h"
#include "db/sandbox/TableData.h"

#include <ctime>

namespace tamrel::sandbox {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void DropAll(CStore& store) {
    auto tables = store.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (auto& t : tables)
        store.Exec("DROP TABLE IF EXISTS \"" + t[0].value_or("") + "\";");
}

// The containers of one CDB share its instance, host and database name.
std::string DatabaseName(const SeedOptions& o) {
    return ToUpper(o.cdb.empty() ? o.service : o.cdb);
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out;
}

void SeedIdentity(CStore& store, const ReleaseProfile& r, const SeedOptions& o, const StorageProfile& storage) {
    const std::string service = ToUpper(o.service);
    const std::string database = DatabaseName(o);
    const std::pair<std::string, std::string> settings[] = {
        {"service", service},
        {"release_code", std::to_string(r.code)},
        {"host_name", "sandbox-" + Lower(database)},
        {"instance_name", Lower(database)},
        {"db_name", database.substr(0, 8)},
        {"created", TodayText()},
        {kSettingDataDir, storage.dataDir},
        {"con_id", std::to_string(o.conId)},
        {"container", o.container},
        {"cdb", ToUpper(o.cdb)},
        {kSettingPathPrefix, storage.pathPrefix},
        {kSettingCreateFileDest, storage.confinedToCreateFileDest ? storage.createFileDest : std::string()},
        {kSettingDiskGroups, Joined(storage.diskGroups)},
    };
    for (auto& [k, v] : settings)
        store.Exec("INSERT INTO settings(key, value) VALUES(?, ?)", {k, v});
    // DB_CREATE_FILE_DEST came with 9i; unset it reads as no value.
    if (r.code >= 90)
        store.Exec("INSERT INTO parameters(name, value) VALUES(?, ?)",
                   {std::string(kParameterCreateFileDest),
                    storage.createFileDest.empty() ? Value() : Value(storage.createFileDest)});
    const std::pair<std::string, std::string> parameters[] = {
        {"O7_DICTIONARY_ACCESSIBILITY", r.o7Dictionary ? "TRUE" : "FALSE"},
        {"db_name", database.substr(0, 8)},
        {"instance_name", Lower(database)},
        {"compatible", r.version},
        {"db_block_size", "8192"},
        {"processes", "150"},
        {"open_cursors", "300"},
        {"nls_language", "AMERICAN"},
        {"nls_territory", "AMERICA"},
    };
    for (auto& [k, v] : parameters)
        store.Exec("INSERT INTO parameters(name, value) VALUES(?, ?)", {k, v});
}

// A database with Oracle-managed files was made with them: its files have generated names.
void SeedTablespaces(CStore& store, const ReleaseProfile& r, const SeedOptions& o, const StorageProfile& storage) {
    FilePlacement placement;
    placement.dbName = DatabaseName(o).substr(0, 8);
    if (o.conId >= 3)
        placement.pdb = o.container;
    int order = 0, fileId = 0;
    for (const auto& ts : r.tablespaces) {
        store.Exec("INSERT INTO tablespaces VALUES(?, ?, 'ONLINE', ?, ?)",
                   {ts.name, ts.contents, r.code >= 92 ? "LOCAL" : "DICTIONARY", std::to_string(++order)});
        const std::string file = storage.createFileDest.empty() ? storage.dataDir + ts.file
                                                                : GeneratedFileName(placement, storage.createFileDest,
                                                                                    ts.name, ts.tempfile, order);
        store.Exec("INSERT INTO datafiles VALUES(?, ?, ?, ?, ?)",
                   {file, std::to_string(ts.tempfile ? 1 : ++fileId), ts.name, std::to_string(ts.bytes),
                    ts.tempfile ? "1" : "0"});
    }
}

void AddUser(CStore& store, const ReleaseProfile& r, const std::string& name, int id, const std::string& password,
             const std::string& defaultTs, const std::string& tempTs) {
    store.Exec("INSERT INTO users VALUES(?, ?, ?, ?, ?, ?, 'OPEN')",
               {name, std::to_string(id), PasswordDigest(name, password, r.code), defaultTs, tempTs, TodayText()});
}

void GrantSys(CStore& store, const std::string& grantee, const std::string& privilege, bool admin) {
    store.Exec("INSERT OR REPLACE INTO sys_privs VALUES(?, ?, ?)", {grantee, privilege, admin ? "YES" : "NO"});
}

void GrantRole(CStore& store, const std::string& grantee, const std::string& role, bool admin) {
    store.Exec("INSERT OR REPLACE INTO role_privs VALUES(?, ?, ?)", {grantee, role, admin ? "YES" : "NO"});
}

void SeedAccounts(CStore& store, const ReleaseProfile& r, const SeedOptions& o) {
    std::string temp = r.code >= 92 ? "TEMP" : "TEMP";
    AddUser(store, r, "SYS", 0, o.sysPassword, "SYSTEM", r.code >= 92 ? "TEMP" : "SYSTEM");
    AddUser(store, r, "SYSTEM", 5, o.systemPassword, r.systemDefaultTs, temp);
    std::vector<std::string> roles = {"CONNECT", "RESOURCE", "DBA"};
    if (r.code >= 80) {
        roles.push_back("SELECT_CATALOG_ROLE");
        roles.push_back("EXECUTE_CATALOG_ROLE");
    }
    roles.push_back("EXP_FULL_DATABASE");
    roles.push_back("IMP_FULL_DATABASE");
    for (const auto& role : roles) {
        store.Exec("INSERT INTO roles VALUES(?, 'NO')", {role});
        GrantRole(store, "SYS", role, true);
    }
    for (const auto& p : ConnectRolePrivileges(r.code))
        GrantSys(store, "CONNECT", p, false);
    for (const auto& p : ResourceRolePrivileges(r.code))
        GrantSys(store, "RESOURCE", p, false);
    for (const auto& p : DbaRolePrivileges(r.code))
        GrantSys(store, "DBA", p, true);
    if (r.code >= 80)
        GrantRole(store, "DBA", "SELECT_CATALOG_ROLE", false);
    GrantSys(store, "SYS", "SYSDBA", false);
    GrantSys(store, "SYS", "SYSOPER", false);
    GrantRole(store, "SYSTEM", "DBA", true);
    GrantSys(store, "SYSTEM", "UNLIMITED TABLESPACE", true);
}

void SeedSysObjects(CStore& store, const ReleaseProfile& r) {
    std::string today = TodayText();
    for (const auto& obj : SysObjectsOf(r.code)) {
        store.Exec("INSERT INTO objects(owner, object_name, object_type, namespace, status, created, tablespace_name) "
                   "VALUES('SYS', ?, ?, ?, 'VALID', ?, ?)",
                   {obj.name, obj.type, std::to_string(ObjectNamespace(obj.type)), today,
                    obj.type == "TABLE" ? Value("SYSTEM") : std::nullopt});
        if (obj.synonym.empty())
            continue;
        store.Exec("INSERT INTO objects(owner, object_name, object_type, namespace, status, created, target_owner, "
                   "target_name) VALUES('PUBLIC', ?, 'SYNONYM', 1, 'VALID', ?, 'SYS', ?)",
                   {obj.synonym, today, obj.name});
        bool publicView = obj.name.rfind("USER_", 0) == 0 || obj.name.rfind("ALL_", 0) == 0 || obj.name == "DUAL" ||
                          obj.name.rfind("SESSION_", 0) == 0 || obj.name == "DICTIONARY" || obj.name == "DICT" ||
                          obj.name == "TAB";
        if (publicView)
            store.Exec("INSERT INTO tab_privs VALUES('PUBLIC', 'SYS', ?, 'SYS', 'SELECT', 'NO')", {obj.name});
    }
    store.Exec("INSERT INTO columns VALUES((SELECT object_id FROM objects WHERE owner = 'SYS' AND object_name = "
               "'DUAL' AND object_type = 'TABLE'), 1, 'DUMMY', 'VARCHAR2(1)', 'Y', NULL)");
}

// The root keeps its PDBs' open modes: the seed is read-only, the others open.
void SeedPluggableDatabases(CStore& store, const ReleaseProfile& r) {
    store.Exec("CREATE TABLE IF NOT EXISTS pdbs(name TEXT PRIMARY KEY, con_id INTEGER NOT NULL, "
               "open_mode TEXT NOT NULL)");
    store.Exec("INSERT INTO pdbs VALUES(?, 2, 'READ ONLY')", {std::string(kSeedContainer)});
    int conId = 3;
    for (const auto& pdb : r.pdbs)
        store.Exec("INSERT INTO pdbs VALUES(?, ?, 'READ WRITE')", {pdb, std::to_string(conId++)});
}

} // namespace

std::string TodayText() {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%s-%02d", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year % 100);
    return buf;
}

int ObjectNamespace(const std::string& type) {
    if (type == "PACKAGE BODY")
        return 2;
    if (type == "INDEX")
        return 4;
    return 1;
}

void SeedDatabase(CStore& store, const ReleaseProfile& release, const SeedOptions& options, bool dropFirst) {
    CStoreTxn txn(store);
    if (dropFirst)
        DropAll(store);
    store.CreateSchema();
    const StorageProfile storage = StorageFor(options.service, release);
    SeedIdentity(store, release, options, storage);
    SeedTablespaces(store, release, options, storage);
    SeedAccounts(store, release, options);
    SeedSysObjects(store, release);
    // Rows of DUAL.
    Value dualId = store.Scalar("SELECT object_id FROM objects WHERE owner = 'SYS' AND object_name = 'DUAL'");
    store.Exec("INSERT INTO rowdata(object_id, vals) VALUES(?, ?)", {dualId, EncodeRow({std::string("X")})});
    if (options.conId == 1)
        SeedPluggableDatabases(store, release);
    txn.Commit();
}

SeedOptions SeedOptionsFor(const ServiceProfile& service, const std::string& sysPassword,
                           const std::string& systemPassword) {
    return {service.service, sysPassword, systemPassword, service.conId, service.container, service.cdb};
}

} // namespace tamrel::sandbox
