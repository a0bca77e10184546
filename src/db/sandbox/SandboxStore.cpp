#include "db/sandbox/SandboxStore.h"

#include "db/sandbox/OraError.h"

#include <sqlite3.h>

namespace tamrel::sandbox {
namespace {

const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS users(username TEXT PRIMARY KEY, user_id INTEGER, password TEXT, default_ts TEXT,
    temp_ts TEXT, created TEXT, account_status TEXT);
CREATE TABLE IF NOT EXISTS roles(role TEXT PRIMARY KEY, password_required TEXT);
CREATE TABLE IF NOT EXISTS sys_privs(grantee TEXT, privilege TEXT, admin_option TEXT, PRIMARY KEY(grantee, privilege));
CREATE TABLE IF NOT EXISTS role_privs(grantee TEXT, granted_role TEXT, admin_option TEXT,
    PRIMARY KEY(grantee, granted_role));
CREATE TABLE IF NOT EXISTS tab_privs(grantee TEXT, owner TEXT, table_name TEXT, grantor TEXT, privilege TEXT,
    grantable TEXT, PRIMARY KEY(grantee, owner, table_name, privilege));
CREATE TABLE IF NOT EXISTS quotas(username TEXT, tablespace_name TEXT, PRIMARY KEY(username, tablespace_name));
CREATE TABLE IF NOT EXISTS objects(object_id INTEGER PRIMARY KEY, owner TEXT, object_name TEXT, object_type TEXT,
    namespace INTEGER, status TEXT, created TEXT, tablespace_name TEXT, text TEXT, target_owner TEXT,
    target_name TEXT, UNIQUE(owner, object_name, namespace));
CREATE TABLE IF NOT EXISTS columns(object_id INTEGER, column_id INTEGER, column_name TEXT, data_type TEXT,
    nullable TEXT, data_default TEXT, PRIMARY KEY(object_id, column_id));
CREATE TABLE IF NOT EXISTS constraints(object_id INTEGER, kind TEXT, columns TEXT);
CREATE TABLE IF NOT EXISTS rowdata(rid INTEGER PRIMARY KEY, object_id INTEGER, vals BLOB);
CREATE INDEX IF NOT EXISTS rowdata_object ON rowdata(object_id);
CREATE TABLE IF NOT EXISTS tablespaces(tablespace_name TEXT PRIMARY KEY, contents TEXT, status TEXT,
    extent_management TEXT, ts_order INTEGER);
CREATE TABLE IF NOT EXISTS datafiles(file_name TEXT PRIMARY KEY, file_id INTEGER, tablespace_name TEXT,
    bytes INTEGER, is_temp INTEGER);
CREATE TABLE IF NOT EXISTS errors(owner TEXT, name TEXT, type TEXT, sequence INTEGER, line INTEGER,
    position INTEGER, text TEXT);
CREATE TABLE IF NOT EXISTS comments(owner TEXT, table_name TEXT, column_name TEXT, comments TEXT,
    PRIMARY KEY(owner, table_name, column_name));
CREATE TABLE IF NOT EXISTS sequences(object_id INTEGER PRIMARY KEY, increment_by INTEGER, last_number INTEGER);
CREATE TABLE IF NOT EXISTS faults(fault_id INTEGER PRIMARY KEY, match TEXT, error_code INTEGER, with_info INTEGER,
    times_left INTEGER);
CREATE TABLE IF NOT EXISTS parameters(name TEXT PRIMARY KEY, value TEXT);
-- Tables (and their indexes) created from 11.2 that have no segment until their first row.
CREATE TABLE IF NOT EXISTS deferred_segments(object_id INTEGER PRIMARY KEY);
-- Values written with SCOPE = SPFILE: they take effect when the instance restarts.
CREATE TABLE IF NOT EXISTS spfile(name TEXT PRIMARY KEY, value TEXT);
)SQL";

[[noreturn]] void Internal(sqlite3* db, const std::string& what) {
    throw COraError{600,
                    {},
                    "ORA-00600: internal error code, arguments: [sandbox], [" + what + "], [" +
                        (db ? sqlite3_errmsg(db) : "no database") + "]"};
}

} // namespace

CStore::~CStore() {
    Close();
}

bool CStore::Open(const std::filesystem::path& file, std::string* error, bool scratch) {
    Close();
    if (sqlite3_open_v2(file.string().c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = m_pDb ? sqlite3_errmsg(m_pDb) : "cannot open " + file.string();
        Close();
        return false;
    }
    sqlite3_busy_timeout(m_pDb, 10000);
    // WAL without fsync on every commit: another process still reads a consistent file,
    // and a simulated server does not need power-loss durability.
    sqlite3_exec(m_pDb,
                 scratch ? "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                         : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                 nullptr, nullptr, nullptr);
    return true;
}

void CStore::Close() {
    m_nDepth = 0;
    for (auto& entry : m_cache)
        sqlite3_finalize(entry.second);
    m_cache.clear();
    if (m_pDb)
        sqlite3_close(m_pDb);
    m_pDb = nullptr;
}

sqlite3_stmt* CStore::Prepare(const std::string& sql, const Row& params) {
    sqlite3_stmt* stmt = nullptr;
    auto cached = m_cache.find(sql);
    if (cached != m_cache.end()) {
        stmt = cached->second;
    } else {
        if (sqlite3_prepare_v2(m_pDb, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            Internal(m_pDb, sql);
        m_cache.emplace(sql, stmt);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i + 1);
        if (params[i])
            sqlite3_bind_text(stmt, index, params[i]->data(), static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(stmt, index);
    }
    return stmt;
}

void CStore::Exec(const std::string& sql, const Row& params) {
    if (!m_pDb)
        Internal(nullptr, "closed");
    if (params.empty() && sql.find(';') != std::string::npos) {
        if (sqlite3_exec(m_pDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Internal(m_pDb, sql);
        return;
    }
    sqlite3_stmt* stmt = Prepare(sql, params);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        Internal(m_pDb, sql);
}

std::vector<Row> CStore::Query(const std::string& sql, const Row& params) {
    if (!m_pDb)
        Internal(nullptr, "closed");
    sqlite3_stmt* stmt = Prepare(sql, params);
    std::vector<Row> rows;
    int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                row.emplace_back(std::nullopt);
            } else {
                const void* data = sqlite3_column_blob(stmt, c);
                int size = sqlite3_column_bytes(stmt, c);
                row.emplace_back(std::string(static_cast<const char*>(data ? data : ""), static_cast<size_t>(size)));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        Internal(m_pDb, sql);
    return rows;
}

Value CStore::Scalar(const std::string& sql, const Row& params) {
    auto rows = Query(sql, params);
    if (rows.empty() || rows[0].empty())
        return std::nullopt;
    return rows[0][0];
}

long long CStore::LastInsertId() const {
    return sqlite3_last_insert_rowid(m_pDb);
}
int CStore::Changes() const {
    return sqlite3_changes(m_pDb);
}

void CStore::Begin() {
    if (m_nDepth++ == 0)
        Exec("BEGIN IMMEDIATE");
}

void CStore::Commit() {
    if (m_nDepth > 0 && --m_nDepth == 0)
        Exec("COMMIT");
}

void CStore::Rollback() {
    m_nDepth = 0;
    if (m_pDb && !sqlite3_get_autocommit(m_pDb))
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

void CStore::CreateSchema() {
    Exec(kSchema);
}

} // namespace tamrel::sandbox
