#pragma once
// A connection to a simulated database, and the statements on it.
#include "db/DbDriver.h"
#include "db/sandbox/ExecContext.h"

#include <map>
#include <memory>
#include <string>

namespace tamrel::sandbox {

// The state a session shares with its statements, so that a statement outliving its
// session fails cleanly instead of touching freed memory.
struct CSessionCore {
    std::shared_ptr<CSandboxDatabase> db;
    CSessionState state;
    std::string loginUser; // as the caller wrote it
    bool connected = false;
    // Sessions ended from outside (`sandbox kill-sessions`): the generation this session
    // was opened in, and whether it has already been told.
    long long killEpoch = 0;
    bool killed = false;
    ~CSessionCore();
    void Detach();
};

class CSandboxSession : public tamrel::db::ISession {
public:
    CSandboxSession();
    ~CSandboxSession() override;

    int Connect(const tamrel::db::ConnectParams& params) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_core->connected; }
    int Execute(const std::string& sql) override;
    int Commit() override;
    std::unique_ptr<tamrel::db::IStatement> CreateStatement() override;
    tamrel::db::ServerVersion Version() const override;
    std::string User() const override { return m_core->loginUser; }
    bool ObjectExists(const std::string& owner, const std::string& name) override;
    const tamrel::db::DbError& LastError() const override { return m_error; }

    // Connects as SYS with SYSDBA without a password (administration in-process).
    int ConnectInternal(const std::string& service);

private:
    int Authenticate(const tamrel::db::ConnectParams& params);
    int Fail(int code, const std::string& arg = {});

    std::shared_ptr<CSessionCore> m_core;
    tamrel::db::DbError m_error;
};

// Runs one statement on a core: faults, latency, lock, parse, execute. `result`
// receives the rows of a query.
int RunSql(CSessionCore& core, const std::string& sql, const std::map<std::string, std::string>& binds,
           Relation* result, tamrel::db::DbError& error);
// Waits TAMREL_SANDBOX_LATENCY_MS milliseconds (one network round trip).
void SimulateRoundTrip();

} // namespace tamrel::sandbox
