#include "db/sandbox/SandboxSession.h"

#include "db/sandbox/Faults.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/PasswordHash.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxStatement.h"
#include "db/sandbox/SandboxWallet.h"
#include "db/sandbox/SessionKills.h"
#include "db/sandbox/StatementJournal.h"
#include "db/sandbox/TableData.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace tamrel::sandbox {
namespace {

bool IsPlsqlCreate(const std::vector<Token>& t) {
    size_t i = 0;
    if (!t[i].Is("CREATE"))
        return false;
    ++i;
    if (t.size() > i + 1 && t[i].Is("OR") && t[i + 1].Is("REPLACE"))
        i += 2;
    return i < t.size() &&
           (t[i].Is("PACKAGE") || t[i].Is("PROCEDURE") || t[i].Is("FUNCTION") || t[i].Is("TRIGGER") || t[i].Is("TYPE"));
}

// A killed session answers ORA-00028 once, then ORA-01012 to every call, as a server does.
bool ReportKilled(CSessionCore& core, CSandboxDatabase& db, tamrel::db::DbError& error) {
    if (!core.killed && KillEpoch(db.Store()) <= core.killEpoch)
        return false;
    const int code = core.killed ? 1012 : 28;
    core.killed = true;
    error = {code, OraMessage(code, "", db.Major())};
    return true;
}

tamrel::db::DbError ToDbError(const COraError& e, int major) {
    return {e.code, e.text.empty() ? OraMessage(e.code, e.arg, major) : e.text};
}

} // namespace

void SimulateRoundTrip() {
    const char* value = std::getenv("TAMREL_SANDBOX_LATENCY_MS");
    if (!value || !*value)
        return;
    double ms = std::atof(value);
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000)));
}

CSessionCore::~CSessionCore() {
    Detach();
}

void CSessionCore::Detach() {
    if (!connected || !db)
        return;
    std::lock_guard<std::recursive_mutex> guard(db->Mutex());
    state.pending.clear(); // an ended session's work is rolled back
    db->DetachSession(state.id);
    connected = false;
}

namespace {

int RunUnjournaled(CSessionCore& core, const std::string& sql, const std::map<std::string, std::string>& binds,
                   Relation* result, tamrel::db::DbError& error) {
    error = {};
    if (!core.connected) {
        error = {3114, "ORA-03114: not connected to ORACLE"};
        return tamrel::db::kStatusError;
    }
    CSandboxDatabase& db = *core.db;
    std::lock_guard<std::recursive_mutex> guard(db.Mutex());
    if (ReportKilled(core, db, error))
        return tamrel::db::kStatusError;
    try {
        std::vector<Token> tokens;
        size_t bad = 0;
        if (!Tokenize(sql, tokens, &bad) && !IsPlsqlCreate(tokens))
            ThrowOra(bad < sql.size() && (sql[bad] == '\'' || sql[bad] == '"') ? 1756 : 911);
        if (tokens.front().kind == TokKind::End)
            ThrowOra(900);
        std::optional<FaultRule> fault = TakeFault(db.Store(), sql);
        if (fault && !fault->withInfo) {
            COraError e{fault->errorCode, {}, {}};
            std::string text = OraMessage(fault->errorCode, "", db.Major());
            if (text.find("error signalled by the sandbox") != std::string::npos)
                e.text = text.substr(0, 11) + "simulated failure (sandbox fault rule)";
            throw e;
        }
        CSqlCursor cur(sql, tokens);
        CExecContext ctx{db, db.Store(), core.state, cur, binds, 0, {}, std::nullopt, {}};
        ctx.mountedPdb = db.IsPdb() && PdbOpenMode(db) == "MOUNTED";
        bool query = tokens.front().Is("SELECT") || tokens.front().IsOp("(");
        if (query) {
            RunStatement(ctx);
        } else {
            CStoreTxn txn(db.Store());
            RunStatement(ctx);
            txn.Commit();
        }
        if (result)
            *result = ctx.result ? std::move(*ctx.result) : Relation{};
        if (fault && fault->withInfo)
            ctx.SetWithInfo();
        if (ctx.status == tamrel::db::kStatusSuccessWithInfo)
            error = {24344, OraMessage(24344, "", db.Major())};
        return ctx.status;
    } catch (const COraError& e) {
        error = ToDbError(e, db.Major());
        return tamrel::db::kStatusError;
    }
}

// The switch as the file has it now: a logon is where another program's change is seen.
void RefreshJournalSwitch(CSandboxDatabase& db) {
    try {
        db.SetJournaling(ReadJournalSwitch(db.Store()));
    } catch (const COraError&) {
        db.SetJournaling(false);
    }
}

} // namespace

int RunSql(CSessionCore& core, const std::string& sql, const std::map<std::string, std::string>& binds,
           Relation* result, tamrel::db::DbError& error) {
    SimulateRoundTrip();
    const int status = RunUnjournaled(core, sql, binds, result, error);
    if (!core.connected || !core.db)
        return status;
    CSandboxDatabase& db = *core.db;
    std::lock_guard<std::recursive_mutex> guard(db.Mutex());
    if (!db.Journaling())
        return status;
    try {
        AppendJournal(db.Store(), core.state.id, core.state.user, sql,
                      status == tamrel::db::kStatusSuccess ? 0 : error.code);
    } catch (const COraError&) {
        // A journal that cannot be written must not change the statement's outcome.
    }
    return status;
}

CSandboxSession::CSandboxSession() : m_core(std::make_shared<CSessionCore>()) {}

CSandboxSession::~CSandboxSession() {
    Disconnect();
}

int CSandboxSession::Fail(int code, const std::string& arg) {
    m_error = {code, OraMessage(code, arg, m_core->db ? m_core->db->Major() : 10)};
    if (m_core->db && !m_core->connected)
        m_core->db.reset();
    return tamrel::db::kStatusError;
}

int CSandboxSession::Connect(const tamrel::db::ConnectParams& params) {
    SimulateRoundTrip();
    Disconnect();
    m_error = {};
    std::string error;
    if (!EnsureSandbox(&error)) {
        m_error = {12154, OraMessage(12154, "", 10)};
        return tamrel::db::kStatusError;
    }
    int code = 0;
    m_core->db = OpenDatabase(params.serviceName, &error, &code);
    if (!m_core->db) {
        if (code == 12154)
            return Fail(12154);
        m_error = {code, error}; // the file is there but unusable: the text says why
        return tamrel::db::kStatusError;
    }
    try {
        return Authenticate(params);
    } catch (const COraError& e) {
        m_error = ToDbError(e, m_core->db->Major());
        m_core->db.reset();
        return tamrel::db::kStatusError;
    }
}

int CSandboxSession::Authenticate(const tamrel::db::ConnectParams& params) {
    // Held past the lock: a failed logon (Fail) lets go of the session's reference.
    std::shared_ptr<CSandboxDatabase> keep = m_core->db;
    CSandboxDatabase& db = *keep;
    std::lock_guard<std::recursive_mutex> guard(db.Mutex());
    CStore& store = db.Store();
    std::string user = ToUpper(params.user);
    std::string digest = PasswordDigest(user, params.password, db.Code());
    if (params.external) {
        // The wallet names the account; without a credential for the service the logon
        // has no account at all, as on a real server.
        std::optional<WalletCredential> credential = FindWalletCredential(params.serviceName);
        if (!credential)
            return Fail(1017);
        user = credential->user;
        digest = credential->digest;
    }
    auto row = store.Query("SELECT password, account_status FROM users WHERE username = ?", {user});
    if (user.empty() || row.empty() || row[0][0].value_or("") != digest)
        return Fail(1017);
    bool sysdba = params.mode == tamrel::db::kModeSysdba, sysoper = params.mode == tamrel::db::kModeSysoper;
    if ((sysdba || sysoper) && !HasSysPrivDirect(store, user, sysdba ? "SYSDBA" : "SYSOPER"))
        return Fail(1031);
    if (!sysdba && !sysoper) {
        if (user == "SYS" && db.Code() >= 90 && !db.DictionaryAccessible())
            return Fail(28009);
        if (row[0][1].value_or("OPEN") == "LOCKED")
            return Fail(28000);
        if (user != "SYS" && !HasSysPrivAny(store, user, "CREATE SESSION"))
            return Fail(1045, user);
    }
    // A mounted PDB lets in SYSDBA only, to open it or read its fixed views.
    if (db.IsPdb() && !sysdba && PdbOpenMode(db) == "MOUNTED")
        return Fail(1109);
    CSessionState& s = m_core->state;
    s = {};
    s.user = user;
    s.schema = sysdba ? "SYS" : (sysoper ? "PUBLIC" : user);
    s.sysdba = sysdba;
    s.sysoper = sysoper;
    s.id = db.AttachSession({s.user, s.schema, "tamrel"});
    m_core->killEpoch = KillEpoch(store);
    m_core->loginUser = params.external ? user : params.user;
    m_core->connected = true;
    RefreshJournalSwitch(db);
    return tamrel::db::kStatusSuccess;
}

int CSandboxSession::ConnectInternal(const std::string& service) {
    Disconnect();
    std::string error;
    if (!EnsureSandbox(&error)) {
        m_error = {12154, error};
        return tamrel::db::kStatusError;
    }
    int code = 0;
    m_core->db = OpenDatabase(service, &error, &code);
    if (!m_core->db) {
        if (code == 12154)
            return Fail(12154);
        m_error = {code, error}; // the file is there but unusable: the text says why
        return tamrel::db::kStatusError;
    }
    std::lock_guard<std::recursive_mutex> guard(m_core->db->Mutex());
    CSessionState& s = m_core->state;
    s = {};
    s.user = "SYS";
    s.schema = "SYS";
    s.sysdba = true;
    s.id = m_core->db->AttachSession({"SYS", "SYS", "tamrel-config"});
    m_core->killEpoch = KillEpoch(m_core->db->Store());
    m_core->loginUser = "SYS";
    m_core->connected = true;
    RefreshJournalSwitch(*m_core->db);
    return tamrel::db::kStatusSuccess;
}

void CSandboxSession::Disconnect() {
    m_core->Detach();
    m_core->db.reset();
    // Statements still holding the old core keep it alive but see it disconnected.
    m_core = std::make_shared<CSessionCore>();
}

int CSandboxSession::Execute(const std::string& sql) {
    return RunSql(*m_core, sql, {}, nullptr, m_error);
}

int CSandboxSession::Commit() {
    SimulateRoundTrip();
    if (!m_core->connected) {
        m_error = {3114, "ORA-03114: not connected to ORACLE"};
        return tamrel::db::kStatusError;
    }
    std::lock_guard<std::recursive_mutex> guard(m_core->db->Mutex());
    if (ReportKilled(*m_core, *m_core->db, m_error))
        return tamrel::db::kStatusError;
    try {
        ApplyPending(m_core->db->Store(), m_core->state);
    } catch (const COraError& e) {
        m_error = ToDbError(e, m_core->db->Major());
        return tamrel::db::kStatusError;
    }
    m_core->db->ReleaseLocks(m_core->state.id);
    return tamrel::db::kStatusSuccess;
}

std::unique_ptr<tamrel::db::IStatement> CSandboxSession::CreateStatement() {
    if (!m_core->connected) {
        m_error = {3114, "ORA-03114: not connected to ORACLE"};
        return nullptr;
    }
    return std::make_unique<CSandboxStatement>(m_core);
}

tamrel::db::ServerVersion CSandboxSession::Version() const {
    if (!m_core->db)
        return {};
    const ReleaseProfile& r = m_core->db->Release();
    return {r.major, r.minor, r.serverText};
}

bool CSandboxSession::ObjectExists(const std::string& owner, const std::string& name) {
    SimulateRoundTrip();
    if (!m_core->connected)
        return false;
    std::lock_guard<std::recursive_mutex> guard(m_core->db->Mutex());
    try {
        return m_core->db->Store()
            .Scalar("SELECT 1 FROM objects WHERE owner = ? AND object_name = ?", {ToUpper(owner), ToUpper(name)})
            .has_value();
    } catch (const COraError&) {
        return false;
    }
}

} // namespace tamrel::sandbox
