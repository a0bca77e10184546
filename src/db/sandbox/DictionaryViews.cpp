#include "db/sandbox/DictionaryViews.h"

#include "db/sandbox/DictionaryColumns.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SqlLexer.h"
#include "db/sandbox/StorageProfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace tamrel::sandbox {
namespace {

using Builder = void (*)(CExecContext&, Relation&);

void FromQuery(CExecContext& ctx, Relation& out, std::vector<std::string> columns, const std::string& sql,
               const Row& params = {}) {
    out.columns = std::move(columns);
    out.rows = ctx.store.Query(sql, params);
}

// A column's declared type as the dictionary shows it: the type's name alone (a VARCHAR is a
// VARCHAR2), its length in bytes, and a number's precision and scale. The lengths of NUMBER
// (up to 22 bytes) and DATE (7) are those of the SQL Reference's table of built-in types,
// read only in copies of the 10.2 and 11.2 books (e.g. https://blog.csdn.net/li450126014/article/details/18900197):
// no Oracle page of it was found, so they are unconfirmed.
struct ColumnShape {
    std::string type;
    Value length, precision, scale;
};

ColumnShape ShapeOf(const std::string& declared) {
    ColumnShape s;
    const size_t paren = declared.find('(');
    std::string base = ToUpper(declared.substr(0, paren));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    std::vector<std::string> params;
    if (paren != std::string::npos) {
        std::string inside = declared.substr(paren + 1, declared.find(')', paren) - paren - 1);
        size_t from = 0;
        for (;;) {
            size_t comma = inside.find(',', from);
            std::string p = inside.substr(from, comma - from);
            p.erase(0, p.find_first_not_of(' '));
            p = p.substr(0, p.find(' ')); // "30 BYTE" / "30 CHAR"
            params.push_back(p);
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    }
    auto first = [&](const char* fallback) { return Value(params.empty() ? std::string(fallback) : params[0]); };
    if (base == "VARCHAR")
        base = "VARCHAR2";
    s.type = base;
    if (base == "VARCHAR2" || base == "NVARCHAR2" || base == "RAW") {
        s.length = first("");
    } else if (base == "CHAR" || base == "NCHAR") {
        s.length = first("1");
    } else if (base == "NUMBER" || base == "DECIMAL" || base == "NUMERIC") {
        s.type = "NUMBER";
        s.length = std::string("22");
        if (!params.empty()) {
            s.precision = params[0];
            s.scale = params.size() > 1 ? params[1] : std::string("0");
        }
    } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
        s.type = "NUMBER";
        s.length = std::string("22");
        s.scale = std::string("0");
    } else if (base == "FLOAT") {
        s.length = std::string("22");
        s.precision = first("126");
    } else if (base == "DATE") {
        s.length = std::string("7");
    } else if (paren != std::string::npos) {
        s.type = declared; // TIMESTAMP(6) and the like keep their written form
    }
    return s;
}

// Rows of (..., declared type, nullable, column id) turned into the dictionary's form.
void ShapeColumns(Relation& out, size_t typeAt) {
    for (auto& row : out.rows) {
        ColumnShape s = ShapeOf(row[typeAt].value_or(""));
        row[typeAt] = s.type;
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(typeAt) + 1, {s.length, s.precision, s.scale});
    }
    out.columns.insert(out.columns.begin() + static_cast<std::ptrdiff_t>(typeAt) + 1,
                       {"DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE"});
}

// Keeps the named columns of `full` (all columns are computed, each release shows its own).
void Select(Relation& rel, const std::vector<std::string>& keep) {
    Relation out;
    std::vector<size_t> index;
    for (const auto& k : keep)
        for (size_t i = 0; i < rel.columns.size(); ++i)
            if (rel.columns[i] == k)
                index.push_back(i), out.columns.push_back(k);
    for (const auto& r : rel.rows) {
        Row row;
        for (size_t i : index)
            row.push_back(r[i]);
        out.rows.push_back(std::move(row));
    }
    rel = std::move(out);
}

void DbaUsers(CExecContext& ctx, Relation& out) {
    FromQuery(ctx, out,
              {"USERNAME", "USER_ID", "PASSWORD", "ACCOUNT_STATUS", "LOCK_DATE", "EXPIRY_DATE", "DEFAULT_TABLESPACE",
               "TEMPORARY_TABLESPACE", "CREATED", "PROFILE", "INITIAL_RSRC_CONSUMER_GROUP", "EXTERNAL_NAME",
               "AUTHENTICATION_TYPE", "COMMON", "ORACLE_MAINTAINED"},
              "SELECT username, user_id, CASE WHEN ? THEN upper(substr(password, 1, 16)) END, account_status, NULL, "
              "NULL, default_ts, temp_ts, created, 'DEFAULT', CASE WHEN ? THEN 'DEFAULT_CONSUMER_GROUP' END, NULL, "
              "'PASSWORD', CASE WHEN ? AND (username IN ('SYS', 'SYSTEM') OR username LIKE 'C##%') THEN 'YES' "
              "ELSE 'NO' END, CASE WHEN username IN ('SYS', 'SYSTEM') THEN 'Y' ELSE 'N' END FROM users "
              "ORDER BY user_id",
              {ctx.Code() < 111 ? "1" : "0", ctx.Code() >= 81 ? "1" : "0", ctx.db.ConId() > 0 ? "1" : "0"});
    int c = ctx.Code();
    if (c < 80)
        Select(out,
               {"USERNAME", "USER_ID", "PASSWORD", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CREATED", "PROFILE"});
    else if (c < 81)
        Select(out, {"USERNAME", "USER_ID", "PASSWORD", "ACCOUNT_STATUS", "LOCK_DATE", "EXPIRY_DATE",
                     "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CREATED", "PROFILE", "EXTERNAL_NAME"});
    else if (c < 111)
        Select(out,
               {"USERNAME", "USER_ID", "PASSWORD", "ACCOUNT_STATUS", "LOCK_DATE", "EXPIRY_DATE", "DEFAULT_TABLESPACE",
                "TEMPORARY_TABLESPACE", "CREATED", "PROFILE", "INITIAL_RSRC_CONSUMER_GROUP", "EXTERNAL_NAME"});
}

void DbaTablespaces(CExecContext& ctx, Relation& out) {
    FromQuery(ctx, out,
              {"TABLESPACE_NAME", "BLOCK_SIZE", "INITIAL_EXTENT", "NEXT_EXTENT", "MIN_EXTENTS", "MAX_EXTENTS",
               "PCT_INCREASE", "MIN_EXTLEN", "STATUS", "CONTENTS", "LOGGING", "EXTENT_MANAGEMENT", "ALLOCATION_TYPE",
               "PLUGGED_IN", "SEGMENT_SPACE_MANAGEMENT"},
              "SELECT tablespace_name, 8192, 65536, NULL, 1, 2147483645, NULL, 65536, status, contents, 'LOGGING', "
              "extent_management, CASE WHEN extent_management = 'LOCAL' THEN 'SYSTEM' ELSE 'USER' END, 'NO', "
              "CASE WHEN extent_management = 'LOCAL' THEN 'AUTO' ELSE 'MANUAL' END FROM tablespaces ORDER BY ts_order");
}

void Files(CExecContext& ctx, Relation& out, bool temp) {
    FromQuery(ctx, out,
              {"FILE_NAME", "FILE_ID", "TABLESPACE_NAME", "BYTES", "BLOCKS", "STATUS", "RELATIVE_FNO", "AUTOEXTENSIBLE",
               "MAXBYTES", "MAXBLOCKS", "INCREMENT_BY", "USER_BYTES", "USER_BLOCKS"},
              "SELECT file_name, file_id, tablespace_name, bytes, bytes / 8192, ?, file_id, 'NO', 0, 0, 0, "
              "bytes - 65536, bytes / 8192 - 8 FROM datafiles WHERE is_temp = ? ORDER BY file_id",
              {temp ? "ONLINE" : "AVAILABLE", temp ? "1" : "0"});
}

// One free extent per data file: what follows the file's 64K header and, in the tablespace's
// first file, the 64K segments of its tables and indexes (as DBA_SEGMENTS counts them). A
// full file has no row, and temporary files none at all, as on the server.
void DbaFreeSpace(CExecContext& ctx, Relation& out) {
    FromQuery(
        ctx, out, {"TABLESPACE_NAME", "FILE_ID", "BLOCK_ID", "BYTES", "BLOCKS", "RELATIVE_FNO"},
        "SELECT tablespace_name, file_id, block_id, free, free / 8192, file_id FROM (SELECT d.tablespace_name, "
        "d.file_id, CASE WHEN d.file_id = f.first_id THEN 8 + 8 * coalesce(s.n, 0) ELSE 8 END AS block_id, "
        "d.bytes - 65536 - CASE WHEN d.file_id = f.first_id THEN 65536 * coalesce(s.n, 0) ELSE 0 END AS free "
        "FROM datafiles d JOIN (SELECT tablespace_name, min(file_id) AS first_id FROM datafiles WHERE "
        "is_temp = 0 GROUP BY tablespace_name) f ON f.tablespace_name = d.tablespace_name LEFT JOIN (SELECT "
        "tablespace_name, count(*) AS n FROM objects WHERE object_type IN ('TABLE', 'INDEX') AND object_id NOT IN "
        "(SELECT object_id FROM deferred_segments) GROUP BY tablespace_name) s ON s.tablespace_name = "
        "d.tablespace_name WHERE d.is_temp = 0) WHERE free > 0 "
        "ORDER BY tablespace_name, file_id");
}

// The SQL conditions and parameters that narrow a builder's rows to what the query's WHERE
// requires of `columns` (view column -> table column). SQLite's LIKE ignores letter case,
// so it may keep rows the WHERE then drops, never the other way round.
std::string HintedWhere(const CExecContext& ctx, const std::map<std::string, std::string>& columns, Row& params) {
    std::string where;
    for (const auto& [viewColumn, tableColumn] : columns) {
        if (auto it = ctx.hints.equals.find(viewColumn); it != ctx.hints.equals.end()) {
            where += (where.empty() ? "WHERE " : "AND ") + tableColumn + " = ? ";
            params.push_back(it->second);
        }
        if (auto it = ctx.hints.like.find(viewColumn); it != ctx.hints.like.end()) {
            where += (where.empty() ? "WHERE " : "AND ") + tableColumn + " LIKE ? ";
            params.push_back(it->second);
        }
    }
    return where;
}

void DbaObjects(CExecContext& ctx, Relation& out) {
    Row params;
    const std::string where =
        HintedWhere(ctx, {{"OWNER", "owner"}, {"OBJECT_NAME", "object_name"}, {"OBJECT_TYPE", "object_type"}}, params);
    FromQuery(ctx, out,
              {"OWNER", "OBJECT_NAME", "SUBOBJECT_NAME", "OBJECT_ID", "DATA_OBJECT_ID", "OBJECT_TYPE", "CREATED",
               "LAST_DDL_TIME", "TIMESTAMP", "STATUS", "TEMPORARY", "GENERATED", "SECONDARY"},
              "SELECT owner, object_name, NULL, object_id, CASE WHEN object_type IN ('TABLE', 'INDEX') THEN "
              "object_id END, object_type, created, created, created, status, 'N', 'N', 'N' FROM objects " +
                  where + "ORDER BY object_id",
              params);
}

void DbaErrors(CExecContext& ctx, Relation& out) {
    FromQuery(ctx, out,
              {"OWNER", "NAME", "TYPE", "SEQUENCE", "LINE", "POSITION", "TEXT", "ATTRIBUTE", "MESSAGE_NUMBER"},
              "SELECT owner, name, type, sequence, line, position, text, 'ERROR', 0 FROM errors "
              "ORDER BY owner, name, type, sequence");
}

void VInstance(CExecContext& ctx, Relation& out) {
    const std::string started = ctx.db.Setting("created");
    if (ctx.Code() < 80) {
        out.columns = {"KEY", "VALUE"};
        out.rows = {{std::string("RESTRICTED MODE"), std::string("0")},
                    {std::string("SHUTDOWN PENDING"), std::string("0")},
                    {std::string("STARTUP TIME - JULIAN"), std::string("2451545")},
                    {std::string("STARTUP TIME - SECONDS"), std::string("0")}};
        return;
    }
    out.columns = {"INSTANCE_NUMBER", "INSTANCE_NAME",    "HOST_NAME",      "VERSION",  "STARTUP_TIME",
                   "STATUS",          "PARALLEL",         "THREAD#",        "ARCHIVER", "LOG_SWITCH_WAIT",
                   "LOGINS",          "SHUTDOWN_PENDING", "DATABASE_STATUS"};
    out.rows = {{std::string("1"), ctx.db.Setting("instance_name"), ctx.db.Setting("host_name"),
                 std::string(ctx.db.Release().version), started, std::string("OPEN"), std::string("NO"),
                 std::string("1"), std::string("STOPPED"), std::nullopt, std::string("ALLOWED"), std::string("NO"),
                 std::string("ACTIVE")}};
    if (ctx.Code() >= 92) {
        out.columns.insert(out.columns.end(), {"INSTANCE_ROLE", "ACTIVE_STATE"});
        out.rows[0].insert(out.rows[0].end(), {std::string("PRIMARY_INSTANCE"), std::string("NORMAL")});
    }
}

// A database's identifier: each container its own, stable for its name.
std::string Dbid(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return std::to_string(1000000000u + h % 1000000000u);
}

// The whole database's: the root's in a container database.
std::string DatabaseDbid(CExecContext& ctx) {
    return Dbid(ctx.db.CdbService().empty() ? ctx.db.Service() : ctx.db.CdbService());
}

void VDatabase(CExecContext& ctx, Relation& out) {
    out.columns = {"DBID", "NAME", "CREATED", "LOG_MODE", "OPEN_MODE"};
    out.rows = {{DatabaseDbid(ctx), ctx.db.Setting("db_name"), ctx.db.Setting("created"), std::string("NOARCHIVELOG"),
                 std::string("READ WRITE")}};
    if (ctx.Code() < 80) {
        out.columns.erase(out.columns.begin());
        out.rows[0].erase(out.rows[0].begin());
    }
    if (ctx.Code() >= 121) {
        out.columns.insert(out.columns.end(), {"CDB", "CON_ID"});
        out.rows[0].insert(out.rows[0].end(), {std::string(ctx.db.ConId() > 0 ? "YES" : "NO"), std::string("0")});
    }
}

// One row of V$PDBS or V$CONTAINERS.
Row ContainerRow(int conId, const std::string& dbid, const std::string& name, const std::string& openMode) {
    return {std::to_string(conId), dbid, name, openMode, openMode == "MOUNTED" ? std::nullopt : Value("NO")};
}

// The containers a session sees: the root sees every one, a PDB itself, a non-CDB
// (V$CONTAINERS only) the whole database as container 0.
void Containers(CExecContext& ctx, Relation& out, bool withRoot) {
    out.columns = {"CON_ID", "DBID", "NAME", "OPEN_MODE", "RESTRICTED"};
    if (ctx.db.IsRoot()) {
        if (withRoot)
            out.rows.push_back(ContainerRow(1, DatabaseDbid(ctx), kRootContainer, "READ WRITE"));
        for (auto& r : ctx.store.Query("SELECT con_id, name, open_mode FROM pdbs ORDER BY con_id"))
            out.rows.push_back(ContainerRow(std::atoi(r[0].value_or("0").c_str()), Dbid(r[1].value_or("")),
                                            r[1].value_or(""), r[2].value_or("MOUNTED")));
    } else if (ctx.db.IsPdb()) {
        out.rows.push_back(
            ContainerRow(ctx.db.ConId(), Dbid(ctx.db.ContainerName()), ctx.db.ContainerName(), PdbOpenMode(ctx.db)));
    } else if (withRoot) {
        out.rows.push_back(ContainerRow(0, DatabaseDbid(ctx), ctx.db.ContainerName(), "READ WRITE"));
    }
}

void VVersion(CExecContext& ctx, Relation& out) {
    const auto& banners = ctx.db.Release().bannerRows;
    out.columns = {"BANNER"};
    for (const auto& b : banners)
        out.rows.push_back({b});
    if (ctx.Code() >= 180) {
        out.columns = {"BANNER", "BANNER_FULL", "BANNER_LEGACY", "CON_ID"};
        out.rows = {{banners[0], ctx.db.Release().serverText, banners[0], std::string("0")}};
    }
}

void VParameter(CExecContext& ctx, Relation& out) {
    FromQuery(ctx, out, {"NUM", "NAME", "TYPE", "VALUE", "ISDEFAULT"},
              "SELECT rowid, lower(name), 2, value, 'FALSE' FROM parameters ORDER BY name");
}

void VSession(CExecContext& ctx, Relation& out) {
    out.columns = {"SADDR",  "SID",        "SERIAL#", "AUDSID",  "USER#",   "USERNAME",
                   "STATUS", "SCHEMANAME", "OSUSER",  "MACHINE", "PROGRAM", "TYPE"};
    out.rows.push_back({std::nullopt, std::string("1"), std::string("1"), std::string("0"), std::string("0"),
                        std::nullopt, std::string("ACTIVE"), std::string("SYS"), std::nullopt,
                        ctx.db.Setting("host_name"), std::string("oracle (PMON)"), std::string("BACKGROUND")});
    for (const auto& [id, s] : ctx.db.Sessions())
        out.rows.push_back({std::nullopt, std::to_string(id + 10), std::string("1"), std::to_string(id), std::nullopt,
                            s.user, std::string(id == ctx.session.id ? "ACTIVE" : "INACTIVE"), s.schema, std::nullopt,
                            ctx.db.Setting("host_name"), s.program, std::string("USER")});
}

void VTablespace(CExecContext& ctx, Relation& out) {
    FromQuery(ctx, out, {"TS#", "NAME"}, "SELECT ts_order - 1, tablespace_name FROM tablespaces ORDER BY ts_order");
}

void VDatafile(CExecContext& ctx, Relation& out, bool temp) {
    FromQuery(ctx, out, {"FILE#", "STATUS", "NAME", "BYTES"},
              "SELECT file_id, 'ONLINE', file_name, bytes FROM datafiles WHERE is_temp = ? ORDER BY file_id",
              {temp ? "1" : "0"});
}

// The disk groups the instance's ASM instance has mounted, each in use by the database.
void VAsmDiskgroup(CExecContext& ctx, Relation& out) {
    out.columns = {"GROUP_NUMBER", "NAME", "SECTOR_SIZE", "BLOCK_SIZE", "ALLOCATION_UNIT_SIZE",
                   "STATE",        "TYPE", "TOTAL_MB",    "FREE_MB"};
    std::string groups = ctx.db.Setting(kSettingDiskGroups);
    int number = 0;
    for (size_t from = 0; from < groups.size();) {
        size_t comma = groups.find(',', from);
        std::string name = groups.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? groups.size() : comma + 1;
        out.rows.push_back({std::to_string(++number), name, std::string("512"), std::string("4096"),
                            std::string("4194304"), std::string("CONNECTED"), std::string("EXTERN"),
                            std::string("102400"), std::string("81920")});
    }
}

// The database's permanent properties; a PDB made with PATH_PREFIX lists it too.
void DatabaseProperties(CExecContext& ctx, Relation& out) {
    out.columns = {"PROPERTY_NAME", "PROPERTY_VALUE", "DESCRIPTION"};
    out.rows = {{std::string("DEFAULT_TEMP_TABLESPACE"), std::string(ctx.db.Release().userTempTs),
                 std::string("Name of default temporary tablespace")},
                {std::string("DEFAULT_PERMANENT_TABLESPACE"), std::string(ctx.db.Release().userDefaultTs),
                 std::string("Default Permanent Tablespace ID")}};
    if (std::string prefix = ctx.db.Setting(kSettingPathPrefix); !prefix.empty())
        out.rows.push_back({std::string("PATH_PREFIX"), prefix, std::string("Files of this PDB lie below this path")});
}

void SessionPrivs(CExecContext& ctx, Relation& out) {
    out.columns = {"PRIVILEGE"};
    std::vector<std::string> grantees = {ctx.session.EffectiveUser(), "PUBLIC"};
    for (const auto& r : EnabledRoles(ctx.store, ctx.session.EffectiveUser()))
        grantees.push_back(r);
    std::set<std::string> privs;
    if (ctx.session.IsSys())
        for (const auto& p : DbaRolePrivileges(ctx.Code()))
            privs.insert(p);
    for (const auto& g : grantees)
        for (auto& r : ctx.store.Query("SELECT privilege FROM sys_privs WHERE grantee = ?", {g}))
            privs.insert(r[0].value_or(""));
    for (const auto& p : privs)
        out.rows.push_back({p});
}

const std::map<std::string, Builder>& Builders() {
    static const std::map<std::string, Builder> builders = {
        {"DBA_USERS", DbaUsers},
        {"ALL_USERS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"USERNAME", "USER_ID", "CREATED"},
                       "SELECT username, user_id, created FROM users ORDER BY user_id");
         }},
        {"USER_USERS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"USERNAME", "USER_ID", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CREATED"},
                       "SELECT username, user_id, default_ts, temp_ts, created FROM users WHERE username = ?",
                       {c.Schema()});
         }},
        {"DBA_ROLES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"ROLE", "PASSWORD_REQUIRED"}, "SELECT role, password_required FROM roles ORDER BY role");
         }},
        {"DBA_ROLE_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"GRANTEE", "GRANTED_ROLE", "ADMIN_OPTION", "DEFAULT_ROLE"},
                       "SELECT grantee, granted_role, admin_option, 'YES' FROM role_privs ORDER BY grantee, "
                       "granted_role");
         }},
        {"USER_ROLE_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"USERNAME", "GRANTED_ROLE", "ADMIN_OPTION", "DEFAULT_ROLE"},
                       "SELECT grantee, granted_role, admin_option, 'YES' FROM role_privs WHERE grantee IN (?, "
                       "'PUBLIC') ORDER BY granted_role",
                       {c.Schema()});
         }},
        {"DBA_SYS_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"GRANTEE", "PRIVILEGE", "ADMIN_OPTION"},
                       "SELECT grantee, privilege, admin_option FROM sys_privs ORDER BY grantee, privilege");
         }},
        {"USER_SYS_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"USERNAME", "PRIVILEGE", "ADMIN_OPTION"},
                       "SELECT grantee, privilege, admin_option FROM sys_privs WHERE grantee IN (?, 'PUBLIC') "
                       "ORDER BY privilege",
                       {c.Schema()});
         }},
        {"DBA_TAB_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"GRANTEE", "OWNER", "TABLE_NAME", "GRANTOR", "PRIVILEGE", "GRANTABLE", "HIERARCHY"},
                       "SELECT grantee, owner, table_name, grantor, privilege, grantable, 'NO' FROM tab_privs "
                       "ORDER BY grantee, owner, table_name, privilege");
         }},
        {"USER_TAB_PRIVS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"GRANTEE", "OWNER", "TABLE_NAME", "GRANTOR", "PRIVILEGE", "GRANTABLE"},
                       "SELECT grantee, owner, table_name, grantor, privilege, grantable FROM tab_privs WHERE "
                       "grantee = ?1 OR owner = ?1 OR grantor = ?1 ORDER BY table_name",
                       {c.Schema()});
         }},
        {"DBA_OBJECTS", DbaObjects},
        {"ALL_OBJECTS", DbaObjects},
        {"USER_OBJECTS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OBJECT_NAME", "OBJECT_ID", "OBJECT_TYPE", "CREATED", "LAST_DDL_TIME", "STATUS"},
                       "SELECT object_name, object_id, object_type, created, created, status FROM objects WHERE "
                       "owner = ? ORDER BY object_id",
                       {c.Schema()});
         }},
        {"DBA_ERRORS", DbaErrors},
        {"ALL_ERRORS", DbaErrors},
        {"USER_ERRORS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"NAME", "TYPE", "SEQUENCE", "LINE", "POSITION", "TEXT"},
                       "SELECT name, type, sequence, line, position, text FROM errors WHERE owner = ? ORDER BY name, "
                       "type, sequence",
                       {c.Schema()});
         }},
        {"DBA_TABLESPACES", DbaTablespaces},
        {"DBA_DATA_FILES", [](CExecContext& c, Relation& o) { Files(c, o, false); }},
        {"DBA_TEMP_FILES", [](CExecContext& c, Relation& o) { Files(c, o, true); }},
        {"DBA_FREE_SPACE", DbaFreeSpace},
        {"DBA_TS_QUOTAS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"TABLESPACE_NAME", "USERNAME", "BYTES", "MAX_BYTES", "BLOCKS", "MAX_BLOCKS"},
                       "SELECT tablespace_name, username, 0, -1, 0, -1 FROM quotas ORDER BY username");
         }},
        {"DBA_TABLES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "TABLESPACE_NAME"},
                       "SELECT owner, object_name, tablespace_name FROM objects WHERE object_type = 'TABLE' "
                       "ORDER BY owner, object_name");
         }},
        {"ALL_TABLES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "TABLESPACE_NAME"},
                       "SELECT owner, object_name, tablespace_name FROM objects WHERE object_type = 'TABLE' "
                       "ORDER BY owner, object_name");
         }},
        {"USER_TABLES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"TABLE_NAME", "TABLESPACE_NAME"},
                       "SELECT object_name, tablespace_name FROM objects WHERE object_type = 'TABLE' AND owner = ? "
                       "ORDER BY object_name",
                       {c.Schema()});
         }},
        {"DBA_VIEWS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "VIEW_NAME", "TEXT_LENGTH", "TEXT"},
                       "SELECT owner, object_name, length(text), text FROM objects WHERE object_type = 'VIEW' AND "
                       "text IS NOT NULL ORDER BY owner, object_name");
         }},
        {"USER_VIEWS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"VIEW_NAME", "TEXT_LENGTH", "TEXT"},
                       "SELECT object_name, length(text), text FROM objects WHERE object_type = 'VIEW' AND owner = ? "
                       "ORDER BY object_name",
                       {c.Schema()});
         }},
        {"DBA_TAB_COLUMNS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "NULLABLE", "COLUMN_ID"},
                       "SELECT o.owner, o.object_name, c.column_name, c.data_type, c.nullable, c.column_id FROM "
                       "columns c JOIN objects o ON o.object_id = c.object_id ORDER BY o.owner, o.object_name, "
                       "c.column_id");
             ShapeColumns(o, 3);
         }},
        {"USER_TAB_COLUMNS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "NULLABLE", "COLUMN_ID"},
                       "SELECT o.object_name, c.column_name, c.data_type, c.nullable, c.column_id FROM columns c "
                       "JOIN objects o ON o.object_id = c.object_id WHERE o.owner = ? ORDER BY o.object_name, "
                       "c.column_id",
                       {c.Schema()});
             ShapeColumns(o, 2);
         }},
        {"DBA_SEQUENCES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"SEQUENCE_OWNER", "SEQUENCE_NAME", "INCREMENT_BY", "LAST_NUMBER"},
                       "SELECT o.owner, o.object_name, s.increment_by, s.last_number FROM sequences s JOIN objects o "
                       "ON o.object_id = s.object_id ORDER BY o.owner, o.object_name");
         }},
        {"DBA_SYNONYMS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "SYNONYM_NAME", "TABLE_OWNER", "TABLE_NAME", "DB_LINK"},
                       "SELECT owner, object_name, target_owner, target_name, NULL FROM objects WHERE object_type = "
                       "'SYNONYM' ORDER BY owner, object_name");
         }},
        {"DBA_INDEXES",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "INDEX_NAME", "TABLE_OWNER", "TABLE_NAME", "UNIQUENESS", "TABLESPACE_NAME"},
                       "SELECT owner, object_name, target_owner, target_name, text, tablespace_name FROM objects "
                       "WHERE object_type = 'INDEX' ORDER BY owner, object_name");
         }},
        // A LOB column's segment sits in its table's tablespace (LOB storage clauses are
        // read past, not kept).
        {"DBA_LOBS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "COLUMN_NAME", "SEGMENT_NAME", "TABLESPACE_NAME"},
                       "SELECT o.owner, o.object_name, c.column_name, 'SYS_LOB' || substr('000000000' || o.object_id, "
                       "-10) || 'C' || substr('0000' || c.column_id, -5) || '$$', o.tablespace_name FROM columns c "
                       "JOIN objects o ON o.object_id = c.object_id WHERE o.object_type = 'TABLE' AND c.data_type IN "
                       "('CLOB', 'BLOB', 'NCLOB') ORDER BY o.owner, o.object_name, c.column_id");
         }},
        // Every table and index is one segment of a single 64K extent, its header in the
        // tablespace's first data file; from 11.2 a table gets it with its first row.
        {"DBA_SEGMENTS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o,
                       {"OWNER", "SEGMENT_NAME", "PARTITION_NAME", "SEGMENT_TYPE", "TABLESPACE_NAME", "HEADER_FILE",
                        "HEADER_BLOCK", "BYTES", "BLOCKS", "EXTENTS", "INITIAL_EXTENT", "NEXT_EXTENT", "MIN_EXTENTS",
                        "MAX_EXTENTS", "PCT_INCREASE", "FREELISTS", "FREELIST_GROUPS", "RELATIVE_FNO", "BUFFER_POOL"},
                       "SELECT o.owner, o.object_name, NULL, o.object_type, o.tablespace_name, f.file_id, 2, 65536, "
                       "8, 1, 65536, 65536, 1, 2147483645, 0, 1, 1, f.file_id, 'DEFAULT' FROM objects o LEFT JOIN "
                       "(SELECT tablespace_name, min(file_id) AS file_id FROM datafiles WHERE is_temp = 0 GROUP BY "
                       "tablespace_name) f ON f.tablespace_name = o.tablespace_name WHERE o.object_type IN ('TABLE', "
                       "'INDEX') AND o.tablespace_name IS NOT NULL AND o.object_id NOT IN (SELECT object_id FROM "
                       "deferred_segments) ORDER BY o.owner, o.object_name");
         }},
        {"DBA_SOURCE",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "NAME", "TYPE", "LINE", "TEXT"},
                       "SELECT owner, object_name, object_type, 1, text FROM objects WHERE object_type IN "
                       "('PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION') AND text IS NOT NULL ORDER BY owner, "
                       "object_name");
         }},
        {"DBA_TAB_COMMENTS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "TABLE_TYPE", "COMMENTS"},
                       "SELECT owner, table_name, 'TABLE', comments FROM comments WHERE column_name = '' ORDER BY "
                       "owner, table_name");
         }},
        {"DBA_COL_COMMENTS",
         [](CExecContext& c, Relation& o) {
             FromQuery(c, o, {"OWNER", "TABLE_NAME", "COLUMN_NAME", "COMMENTS"},
                       "SELECT owner, table_name, column_name, comments FROM comments WHERE column_name <> '' ORDER BY "
                       "owner, table_name, column_name");
         }},
        {"SESSION_PRIVS", SessionPrivs},
        {"SESSION_ROLES",
         [](CExecContext& c, Relation& o) {
             o.columns = {"ROLE"};
             for (const auto& r : EnabledRoles(c.store, c.session.EffectiveUser()))
                 o.rows.push_back({r});
         }},
        {"DATABASE_PROPERTIES", DatabaseProperties},
        {"V_$INSTANCE", VInstance},
        {"V_$DATABASE", VDatabase},
        {"V_$PDBS", [](CExecContext& c, Relation& o) { Containers(c, o, false); }},
        {"V_$CONTAINERS", [](CExecContext& c, Relation& o) { Containers(c, o, true); }},
        {"V_$VERSION", VVersion},
        {"V_$PARAMETER", VParameter},
        {"V_$SYSTEM_PARAMETER", VParameter},
        {"V_$SESSION", VSession},
        {"V_$TABLESPACE", VTablespace},
        {"V_$DATAFILE", [](CExecContext& c, Relation& o) { VDatafile(c, o, false); }},
        {"V_$TEMPFILE", [](CExecContext& c, Relation& o) { VDatafile(c, o, true); }},
        {"V_$ASM_DISKGROUP", VAsmDiskgroup},
        {"V_$NLS_PARAMETERS",
         [](CExecContext&, Relation& o) {
             o.columns = {"PARAMETER", "VALUE"};
             o.rows = {{std::string("NLS_LANGUAGE"), std::string("AMERICAN")},
                       {std::string("NLS_TERRITORY"), std::string("AMERICA")},
                       {std::string("NLS_DATE_FORMAT"), std::string("DD-MON-YY")},
                       {std::string("NLS_CHARACTERSET"), std::string("WE8ISO8859P1")}};
         }},
    };
    return builders;
}

// Gives `rel` the columns of the release's facts, in their order: a column the builder
// does not compute reads NULL, one the facts give to other releases only is dropped, and
// one the facts do not know is kept at the end.
void Conform(Relation& rel, const std::string& view, const std::vector<std::string>& columns) {
    std::vector<std::string> names = columns;
    for (const auto& c : rel.columns)
        if (!ColumnKnown(view, c))
            names.push_back(c);
    std::vector<int> from;
    for (const auto& n : names) {
        auto it = std::find(rel.columns.begin(), rel.columns.end(), n);
        from.push_back(it == rel.columns.end() ? -1 : static_cast<int>(it - rel.columns.begin()));
    }
    // Already in the release's order (the usual case): nothing to move.
    bool identity = from.size() == rel.columns.size();
    for (size_t i = 0; identity && i < from.size(); ++i)
        identity = from[i] == static_cast<int>(i);
    // A source column used once can give its value away; one used more often is copied.
    std::vector<int> uses(rel.columns.size(), 0);
    for (int i : from)
        if (i >= 0)
            ++uses[static_cast<size_t>(i)];
    if (!identity)
        for (auto& row : rel.rows) {
            Row out;
            out.reserve(from.size());
            for (int i : from) {
                if (i < 0)
                    out.emplace_back();
                else if (uses[static_cast<size_t>(i)] > 1)
                    out.push_back(row[static_cast<size_t>(i)]);
                else
                    out.push_back(std::move(row[static_cast<size_t>(i)]));
            }
            row = std::move(out);
        }
    rel.columns = std::move(names);
}

} // namespace

bool BuildDictionaryView(CExecContext& ctx, const std::string& name, Relation& out) {
    // GV$ views: the V$ view's rows, with the instance number in front.
    const bool global = name.rfind("GV_$", 0) == 0;
    const std::string view = global ? name.substr(1) : name;
    const auto& builders = Builders();
    auto it = builders.find(view);
    std::vector<std::string> columns;
    const bool known = ReleaseColumns(view, ctx.Code(), columns);
    if (it == builders.end() && !known)
        return false;
    if (it != builders.end())
        it->second(ctx, out);
    if (known)
        Conform(out, view, columns);
    if (global) {
        out.columns.insert(out.columns.begin(), "INST_ID");
        for (auto& r : out.rows)
            r.insert(r.begin(), std::string("1"));
    }
    return true;
}

} // namespace tamrel::sandbox
