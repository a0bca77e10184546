// The test client library: the Oracle Call Interface entry points the driver uses,
// with their documented signatures and return codes, answered by the built-in
// sandbox server. It is as strict as the real client where a driver could go wrong:
// handle types, statement state, iteration counts, indicators and buffer sizes.
#include "FakeHandles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace fakeoci;
using tamrel::db::DbError;

namespace {

constexpr int kSuccess = 0, kSuccessWithInfo = 1, kNoData = 100, kError = -1, kInvalidHandle = -2;
constexpr unsigned short kSqltChr = 1, kSqltStr = 5;

tamrel::db::IDriver& Backend() {
    // Never destroyed, like the bookkeeping: see FakeHandles.cpp.
    static auto* driver = tamrel::db::CreateSandboxDriver().release();
    return *driver;
}

Handle* ErrorHandle(void* errhp) {
    return Find(errhp, kErr);
}

int Fail(Handle* err, int code, const std::string& text) {
    SetError(err, code, text);
    return kError;
}

// A backend status as the client returns it, with the record for 1 and errors.
int FromBackend(Handle* err, int status, const DbError& error) {
    if (status == tamrel::db::kStatusSuccess)
        return kSuccess;
    SetError(err, error);
    if (status == tamrel::db::kStatusSuccessWithInfo)
        return kSuccessWithInfo;
    if (status == tamrel::db::kStatusNoData)
        return kNoData;
    return kError;
}

unsigned short StatementType(const char* sql, unsigned length) {
    std::string word;
    for (unsigned i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c) || c == '(') {
            if (word.empty())
                continue;
            break;
        }
        word += static_cast<char>(std::toupper(c));
    }
    static const struct {
        const char* word;
        unsigned short type;
    } kTypes[] = {{"SELECT", 1}, {"WITH", 1},  {"UPDATE", 2}, {"DELETE", 3},  {"INSERT", 4}, {"CREATE", 5},
                  {"DROP", 6},   {"ALTER", 7}, {"BEGIN", 8},  {"DECLARE", 9}, {"CALL", 10},  {"MERGE", 16}};
    for (const auto& t : kTypes)
        if (word == t.word)
            return t.type;
    return 0;
}

std::string BoundText(const Bind& bind) {
    if (bind.indicator && *bind.indicator == -1)
        return {}; // NULL: Oracle's empty string
    if (bind.dataType == kSqltStr)
        return std::string(bind.value, strnlen(bind.value, static_cast<size_t>(bind.size)));
    size_t length = bind.length ? *bind.length : static_cast<size_t>(bind.size);
    return std::string(bind.value, length);
}

// One column value into its define, as the client converts text: -1 for NULL,
// the full length in the indicator and code 1406 when the buffer is too small.
int StoreColumn(Handle* err, Define& define, const std::optional<std::string>& value, bool& truncated) {
    if (!value) {
        if (!define.indicator)
            return Fail(err, 1405, "ORA-01405: fetched column value is NULL");
        *define.indicator = -1;
        if (define.length)
            *define.length = 0;
        if (define.code)
            *define.code = 1405;
        return kSuccess;
    }
    if (define.dataType != kSqltChr && define.dataType != kSqltStr)
        return Fail(err, 932, "ORA-00932: inconsistent datatypes");
    size_t room = static_cast<size_t>(define.size) - (define.dataType == kSqltStr ? 1 : 0);
    size_t copied = std::min(room, value->size());
    std::memcpy(define.value, value->data(), copied);
    if (define.dataType == kSqltStr)
        define.value[copied] = '\0';
    bool cut = copied < value->size();
    truncated = truncated || cut;
    if (define.indicator)
        *define.indicator = cut ? static_cast<short>(std::min<size_t>(value->size(), 32767)) : 0;
    if (define.length)
        *define.length = static_cast<unsigned short>(copied);
    if (define.code)
        *define.code = cut ? 1406 : 0;
    return kSuccess;
}

int FetchRow(Stmt& stmt, Handle* err) {
    if (stmt.atEnd)
        return Fail(err, 1002, "ORA-01002: fetch out of sequence");
    tamrel::db::Row row;
    int status = stmt.backend->Fetch(row);
    if (status == tamrel::db::kStatusNoData) {
        stmt.atEnd = true;
        return Fail(err, 1403, "ORA-01403: no data found"), kNoData;
    }
    if (status != tamrel::db::kStatusSuccess)
        return FromBackend(err, status, stmt.backend->LastError());
    bool truncated = false;
    for (Define* define : stmt.defines) {
        if (define->position == 0 || define->position > row.size())
            continue;
        if (int rc = StoreColumn(err, *define, row[define->position - 1], truncated); rc != kSuccess)
            return rc;
    }
    if (truncated)
        return SetError(err, 24345, "ORA-24345: A Truncation or null fetch error occurred"), kSuccessWithInfo;
    return kSuccess;
}

unsigned PackRelease(int major, int minor) {
    unsigned packed = static_cast<unsigned>(major & 0xFF) << 24;
    if (major >= 18)
        return packed | static_cast<unsigned>(minor & 0xFF) << 16;
    return packed | static_cast<unsigned>(minor & 0xF) << 20;
}

void CopyText(char* buf, unsigned size, const std::string& text) {
    if (!buf || size == 0)
        return;
    size_t n = std::min<size_t>(size - 1, text.size());
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

Session* BegunSession(void* svchp) {
    Svc* svc = As<Svc>(svchp, kSvc);
    return svc && svc->session && svc->session->backend ? svc->session : nullptr;
}

} // namespace

extern "C" {

int OCIEnvNlsCreate(void** envhpp, unsigned mode, void*, void*, void*, void*, size_t, void**, unsigned short charset,
                    unsigned short ncharset) {
    if (!envhpp)
        return kInvalidHandle;
    Env* env = Register<Env>();
    env->mode = mode;
    *envhpp = env;
    // A broken installation (no time zone files) fails here; tests ask for it by name.
    if (const char* fail = std::getenv("TAMREL_FAKEOCI_ENV_FAIL"); fail && *fail)
        return Fail(env, 1804, "ORA-01804: failure to initialize timezone information");
    if ((charset == 0) != (ncharset == 0))
        return Fail(env, 24820, "ORA-24820: both charset and ncharset must be specified");
    return kSuccess;
}

int OCIHandleAlloc(const void* parenth, void** hndlpp, unsigned type, size_t, void**) {
    auto* env = As<Env>(parenth, kEnv);
    if (!env || !hndlpp)
        return kInvalidHandle;
    switch (type) {
    case kErr:
        *hndlpp = Register<Err>(env);
        break;
    case kServer:
        *hndlpp = Register<Server>(env);
        break;
    case kSvc:
        *hndlpp = Register<Svc>(env);
        break;
    case kSession:
        *hndlpp = Register<Session>(env);
        break;
    default:
        return kInvalidHandle;
    }
    return kSuccess;
}

int OCIHandleFree(void* hndlp, unsigned type) {
    return FreeHandle(hndlp, type) ? kSuccess : kInvalidHandle;
}

int OCIDescriptorFree(void* descp, unsigned type) {
    return type == kParam && FreeHandle(descp, type) ? kSuccess : kInvalidHandle;
}

int OCIAttrSet(void* trgthndlp, unsigned trghndltyp, void* attributep, unsigned size, unsigned attrtype, void* errhp) {
    Handle* err = ErrorHandle(errhp);
    Handle* target = Find(trgthndlp, trghndltyp);
    if (!err || !target)
        return kInvalidHandle;
    err->records.clear();
    if (trghndltyp == kSvc && attrtype == 6) {
        auto* server = As<Server>(attributep, kServer);
        if (!server)
            return kInvalidHandle;
        auto lock = LockHandles();
        static_cast<Svc*>(target)->server = server;
        return kSuccess;
    }
    if (trghndltyp == kSvc && attrtype == 7) {
        auto* session = As<Session>(attributep, kSession);
        if (!session)
            return kInvalidHandle;
        auto lock = LockHandles();
        static_cast<Svc*>(target)->session = session;
        return kSuccess;
    }
    if (trghndltyp == kSession && (attrtype == 22 || attrtype == 23)) {
        std::string value(static_cast<const char*>(attributep), size);
        (attrtype == 22 ? static_cast<Session*>(target)->user : static_cast<Session*>(target)->password) = value;
        return kSuccess;
    }
    return Fail(err, 24315, "ORA-24315: illegal attribute type");
}

int OCIAttrGet(const void* trgthndlp, unsigned trghndltyp, void* attributep, unsigned* sizep, unsigned attrtype,
               void* errhp) {
    Handle* err = ErrorHandle(errhp);
    Handle* target = Find(trgthndlp, trghndltyp);
    if (!err || !target || !attributep)
        return kInvalidHandle;
    err->records.clear();
    if (trghndltyp == kStmt) {
        auto* stmt = static_cast<Stmt*>(target);
        if (attrtype == 24)
            return *static_cast<unsigned short*>(attributep) = stmt->statementType, kSuccess;
        if (attrtype == 18) {
            if (!stmt->executed)
                return Fail(err, 24338, "ORA-24338: statement handle not executed");
            return *static_cast<unsigned*>(attributep) = static_cast<unsigned>(stmt->columns.size()), kSuccess;
        }
    }
    if (trghndltyp == kParam) {
        auto* param = static_cast<Param*>(target);
        switch (attrtype) {
        case 4: // name: a pointer into the descriptor, not terminated
            *static_cast<const char**>(attributep) = param->name.data();
            if (sizep)
                *sizep = static_cast<unsigned>(param->name.size());
            return kSuccess;
        case 2:
            return *static_cast<unsigned short*>(attributep) = kSqltChr, kSuccess; // VARCHAR2
        case 1:
            return *static_cast<unsigned short*>(attributep) = 4000, kSuccess; // bytes
        case 286:
            return *static_cast<unsigned short*>(attributep) = 1000, kSuccess; // characters
        }
    }
    return Fail(err, 24315, "ORA-24315: illegal attribute type");
}

int OCIServerAttach(void* srvhp, void* errhp, const char* dblink, int dblink_len, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* server = As<Server>(srvhp, kServer);
    if (!err || !server)
        return kInvalidHandle;
    err->records.clear();
    if (server->attached)
        return Fail(err, 24309, "ORA-24309: already connected to a server");
    server->service = dblink && dblink_len > 0 ? std::string(dblink, static_cast<size_t>(dblink_len)) : "";
    server->attached = true;
    return kSuccess;
}

int OCIServerDetach(void* srvhp, void* errhp, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* server = As<Server>(srvhp, kServer);
    if (!err || !server)
        return kInvalidHandle;
    err->records.clear();
    if (!server->attached)
        return Fail(err, 24327, "ORA-24327: need explicit attach before authenticating a user");
    server->attached = false;
    return kSuccess;
}

int OCISessionBegin(void* svchp, void* errhp, void* usrhp, unsigned credt, unsigned mode) {
    Handle* err = ErrorHandle(errhp);
    auto* svc = As<Svc>(svchp, kSvc);
    auto* session = As<Session>(usrhp, kSession);
    if (!err || !svc || !session)
        return kInvalidHandle;
    err->records.clear();
    if (!svc->server || !svc->server->attached)
        return Fail(err, 24327, "ORA-24327: need explicit attach before authenticating a user");
    if (credt != 1 && credt != 2)
        return Fail(err, 1017, "ORA-01017: invalid username/password; logon denied");
    if (session->backend)
        return Fail(err, 24313, "ORA-24313: user already authenticated");
    if (auto* env = static_cast<const Env*>(session->owner); env && !env->ServesThisThread())
        return Fail(err, 3106, "ORA-03106: fatal two-task communication protocol error");
    auto backend = Backend().CreateSession();
    // External credentials: the sandbox's wallet stands for the client's.
    const bool external = credt == 2;
    tamrel::db::ConnectParams params{svc->server->service, external ? std::string() : session->user,
                                     external ? std::string() : session->password, static_cast<int>(mode & 0x6),
                                     external};
    int status = backend->Connect(params);
    if (status != tamrel::db::kStatusSuccess)
        return FromBackend(err, status, backend->LastError());
    session->backend = std::move(backend);
    auto lock = LockHandles();
    svc->session = session;
    return kSuccess;
}

int OCISessionEnd(void* svchp, void* errhp, void* usrhp, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* svc = As<Svc>(svchp, kSvc);
    auto* session = As<Session>(usrhp, kSession);
    if (!err || !svc || !session)
        return kInvalidHandle;
    err->records.clear();
    if (!session->backend)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    // Statements left open on the session lose their cursor with it.
    for (Handle* h :
         LiveOfType(kStmt, [session](const Handle* h) { return static_cast<const Stmt*>(h)->session == session; }))
        static_cast<Stmt*>(h)->backend.reset();
    // Logging off commits what is still open, as the server does.
    session->backend->Commit();
    session->backend->Disconnect();
    session->backend.reset();
    return kSuccess;
}

static int ServerBanner(void* hndlp, void* errhp, char* bufp, unsigned bufsz, unsigned char hndltype,
                        unsigned* version) {
    Handle* err = ErrorHandle(errhp);
    if (!err || (hndltype != kSvc && hndltype != kServer))
        return kInvalidHandle;
    Session* session = nullptr;
    if (hndltype == kSvc) {
        if (!As<Svc>(hndlp, kSvc))
            return kInvalidHandle;
        session = BegunSession(hndlp);
    } else if (auto* server = As<Server>(hndlp, kServer)) {
        for (Handle* h :
             LiveOfType(kSvc, [server](const Handle* h) { return static_cast<const Svc*>(h)->server == server; }))
            if (BegunSession(h))
                session = static_cast<Svc*>(h)->session;
    } else
        return kInvalidHandle;
    err->records.clear();
    if (!session)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    tamrel::db::ServerVersion v = session->backend->Version();
    CopyText(bufp, bufsz, v.text);
    if (version)
        *version = PackRelease(v.major, v.minor);
    return kSuccess;
}

int OCIServerVersion(void* hndlp, void* errhp, char* bufp, unsigned bufsz, unsigned char hndltype) {
    return ServerBanner(hndlp, errhp, bufp, bufsz, hndltype, nullptr);
}

int OCIServerRelease(void* hndlp, void* errhp, char* bufp, unsigned bufsz, unsigned char hndltype, unsigned* version) {
    return ServerBanner(hndlp, errhp, bufp, bufsz, hndltype, version);
}

int OCIServerRelease2(void* hndlp, void* errhp, char* bufp, unsigned bufsz, unsigned char hndltype, unsigned* version,
                      unsigned) {
    return ServerBanner(hndlp, errhp, bufp, bufsz, hndltype, version);
}

// Release 19.0 unless TAMREL_FAKEOCI_CLIENT_VERSION says "MAJOR.MINOR" (an older client).
void OCIClientVersion(int* major, int* minor, int* update, int* patch, int* portUpdate) {
    for (int* p : {minor, update, patch, portUpdate})
        if (p)
            *p = 0;
    int wantMajor = 19, wantMinor = 0;
    if (const char* forced = std::getenv("TAMREL_FAKEOCI_CLIENT_VERSION"); forced && *forced)
        std::sscanf(forced, "%d.%d", &wantMajor, &wantMinor);
    if (major)
        *major = wantMajor;
    if (minor)
        *minor = wantMinor;
}

int OCIStmtPrepare2(void* svchp, void** stmthp, void* errhp, const char* stmt, unsigned stmt_len, const char*, unsigned,
                    unsigned, unsigned) {
    Handle* err = ErrorHandle(errhp);
    if (!err || !stmthp || !As<Svc>(svchp, kSvc))
        return kInvalidHandle;
    err->records.clear();
    *stmthp = nullptr;
    Session* session = BegunSession(svchp);
    if (!session)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    if (!stmt || stmt_len == 0)
        return Fail(err, 900, "ORA-00900: invalid SQL statement");
    auto backend = session->backend->CreateStatement();
    if (!backend)
        return FromBackend(err, tamrel::db::kStatusError, session->backend->LastError());
    std::string text(stmt, stmt_len);
    if (int status = backend->Prepare(text); status != tamrel::db::kStatusSuccess)
        return FromBackend(err, status, backend->LastError());
    Env* env = static_cast<Env*>(As<Svc>(svchp, kSvc)->owner);
    // Published complete: a session ending on another thread scans every statement's session.
    auto* handle = new Stmt;
    handle->owner = env;
    handle->session = session;
    handle->statementType = StatementType(stmt, stmt_len);
    handle->backend = std::move(backend);
    RegisterHandle(handle);
    *stmthp = handle;
    return kSuccess;
}

int OCIStmtRelease(void* stmthp, void* errhp, const char*, unsigned, unsigned) {
    if (errhp && !ErrorHandle(errhp))
        return kInvalidHandle;
    return FreeHandle(stmthp, kStmt) ? kSuccess : kInvalidHandle;
}

int OCIBindByName(void* stmtp, void** bindpp, void* errhp, const char* placeholder, int placeh_len, void* valuep,
                  int value_sz, unsigned short dty, void* indp, unsigned short* alenp, unsigned short*, unsigned,
                  unsigned*, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* stmt = As<Stmt>(stmtp, kStmt);
    if (!err || !stmt || !bindpp)
        return kInvalidHandle;
    err->records.clear();
    if (!placeholder || placeh_len <= 0)
        return Fail(err, 1036, "ORA-01036: illegal variable name/number");
    if (dty != kSqltChr && dty != kSqltStr)
        return Fail(err, 932, "ORA-00932: inconsistent datatypes");
    if (value_sz < 0 || (!valuep && value_sz > 0))
        return Fail(err, 1480, "ORA-01480: trailing null missing from STR bind value");
    auto* bind = Register<Bind>(stmt);
    bind->name.assign(placeholder, static_cast<size_t>(placeh_len));
    bind->value = static_cast<const char*>(valuep);
    bind->size = value_sz;
    bind->dataType = dty;
    bind->indicator = static_cast<const short*>(indp);
    bind->length = alenp;
    stmt->binds.push_back(bind);
    *bindpp = bind;
    return kSuccess;
}

int OCIStmtExecute(void* svchp, void* stmthp, void* errhp, unsigned iters, unsigned, const void*, void*, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* stmt = As<Stmt>(stmthp, kStmt);
    if (!err || !stmt || !As<Svc>(svchp, kSvc))
        return kInvalidHandle;
    err->records.clear();
    if (!stmt->backend || BegunSession(svchp) != stmt->session)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    bool query = stmt->statementType == 1;
    if (!query && iters == 0)
        return Fail(err, 24333, "ORA-24333: zero iteration count");
    // Values are read now, from where the binds point (the last bind of a name wins).
    for (Bind* bind : stmt->binds)
        if (int status = stmt->backend->BindText(bind->name, BoundText(*bind)); status != tamrel::db::kStatusSuccess)
            return FromBackend(err, status, stmt->backend->LastError());
    int status = stmt->backend->Execute();
    if (status != tamrel::db::kStatusSuccess && status != tamrel::db::kStatusSuccessWithInfo)
        return FromBackend(err, status, stmt->backend->LastError());
    DbError info = stmt->backend->LastError();
    stmt->executed = true;
    stmt->atEnd = false;
    stmt->columns.clear();
    if (query) {
        if (int s = stmt->backend->Describe(stmt->columns); s != tamrel::db::kStatusSuccess)
            return FromBackend(err, s, stmt->backend->LastError());
        if (iters > 0) {
            int rc = FetchRow(*stmt, err);
            if (rc != kSuccess)
                return rc;
        }
    }
    return FromBackend(err, status, info);
}

// The second link of this library keeps this one out of its exports
// (exports-nofetch.map), as a client too old or broken for the driver would.
int OCIStmtFetch2(void* stmthp, void* errhp, unsigned nrows, unsigned short orientation, int, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* stmt = As<Stmt>(stmthp, kStmt);
    if (!err || !stmt)
        return kInvalidHandle;
    err->records.clear();
    if (!stmt->executed || stmt->statementType != 1)
        return Fail(err, 24338, "ORA-24338: statement handle not executed");
    if (!stmt->backend)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    if (nrows != 1 || orientation != 2)
        return Fail(err, 24391, "ORA-24391: invalid fetch operation");
    return FetchRow(*stmt, err);
}

int OCIParamGet(const void* hndlp, unsigned htype, void* errhp, void** parmdpp, unsigned pos) {
    Handle* err = ErrorHandle(errhp);
    auto* stmt = As<Stmt>(hndlp, kStmt);
    if (!err || !stmt || htype != kStmt || !parmdpp)
        return kInvalidHandle;
    err->records.clear();
    if (!stmt->executed)
        return Fail(err, 24338, "ORA-24338: statement handle not executed");
    if (pos == 0 || pos > stmt->columns.size())
        return Fail(err, 24334, "ORA-24334: no descriptor for this position");
    // Owned by the environment, not the statement: a descriptor the caller forgets stays counted.
    auto* param = Register<Param>(stmt->owner);
    param->name = stmt->columns[pos - 1];
    *parmdpp = param;
    return kSuccess;
}

int OCIDefineByPos(void* stmtp, void** defnpp, void* errhp, unsigned position, void* valuep, int value_sz,
                   unsigned short dty, void* indp, unsigned short* rlenp, unsigned short* rcodep, unsigned) {
    Handle* err = ErrorHandle(errhp);
    auto* stmt = As<Stmt>(stmtp, kStmt);
    if (!err || !stmt || !defnpp)
        return kInvalidHandle;
    err->records.clear();
    if (position == 0 || !valuep || value_sz <= (dty == kSqltStr ? 1 : 0))
        return Fail(err, 24334, "ORA-24334: no descriptor for this position");
    auto* define = Register<Define>(stmt);
    define->position = position;
    define->value = static_cast<char*>(valuep);
    define->size = value_sz;
    define->dataType = dty;
    define->indicator = static_cast<short*>(indp);
    define->length = rlenp;
    define->code = rcodep;
    stmt->defines.push_back(define);
    *defnpp = define;
    return kSuccess;
}

int OCITransCommit(void* svchp, void* errhp, unsigned) {
    Handle* err = ErrorHandle(errhp);
    if (!err || !As<Svc>(svchp, kSvc))
        return kInvalidHandle;
    err->records.clear();
    Session* session = BegunSession(svchp);
    if (!session)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    return FromBackend(err, session->backend->Commit(), session->backend->LastError());
}

int OCITransRollback(void* svchp, void* errhp, unsigned) {
    Handle* err = ErrorHandle(errhp);
    if (!err || !As<Svc>(svchp, kSvc))
        return kInvalidHandle;
    err->records.clear();
    Session* session = BegunSession(svchp);
    if (!session)
        return Fail(err, 3114, "ORA-03114: not connected to ORACLE");
    return FromBackend(err, session->backend->Execute("ROLLBACK"), session->backend->LastError());
}

int OCIErrorGet(void* hndlp, unsigned recordno, char*, int* errcodep, char* bufp, unsigned bufsiz, unsigned type) {
    Handle* handle = type == kEnv ? Find(hndlp, kEnv) : type == kErr ? Find(hndlp, kErr) : nullptr;
    if (!handle || recordno == 0)
        return kInvalidHandle;
    if (recordno > handle->records.size())
        return kNoData;
    const Record& record = handle->records[recordno - 1];
    if (errcodep)
        *errcodep = record.code;
    CopyText(bufp, bufsiz, record.text);
    return record.text.size() < bufsiz ? kSuccess : kError;
}

// For the tests: live handles and descriptors of one type (0: all).
int tamrelFakeOciLiveHandles(unsigned type) {
    return LiveCount(type);
}

} // extern "C"
