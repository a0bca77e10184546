#pragma once
// The SQLite file of one simulated database: a thin wrapper for the engine's own
// tables (dictionary, privileges, rows of user tables, settings, fault rules).
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tamrel::sandbox {

using Value = std::optional<std::string>; // nullopt is SQL NULL
using Row = std::vector<Value>;

class CStore {
public:
    CStore() = default;
    ~CStore();
    CStore(const CStore&) = delete;
    CStore& operator=(const CStore&) = delete;

    // `scratch`: a file being seeded, written without journal or sync until Close.
    bool Open(const std::filesystem::path& file, std::string* error, bool scratch = false);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }

    // Runs SQL with positional parameters; throws COraError on an internal failure.
    void Exec(const std::string& sql, const Row& params = {});
    std::vector<Row> Query(const std::string& sql, const Row& params = {});
    // First column of the first row, or nullopt.
    Value Scalar(const std::string& sql, const Row& params = {});
    long long LastInsertId() const;
    int Changes() const;

    void Begin();
    void Commit();
    void Rollback();

    // The engine's schema, created when missing.
    void CreateSchema();

private:
    sqlite3_stmt* Prepare(const std::string& sql, const Row& params);

    sqlite3* m_pDb = nullptr;
    int m_nDepth = 0; // nested Begin calls share one SQLite transaction
    std::unordered_map<std::string, sqlite3_stmt*> m_cache;
};

// RAII transaction on the store: commits on Commit(), rolls back otherwise.
class CStoreTxn {
public:
    explicit CStoreTxn(CStore& store) : m_store(store) { m_store.Begin(); }
    ~CStoreTxn() {
        if (!m_bDone)
            m_store.Rollback();
    }
    void Commit() {
        m_store.Commit();
        m_bDone = true;
    }

private:
    CStore& m_store;
    bool m_bDone = false;
};

} // namespace tamrel::sandbox
