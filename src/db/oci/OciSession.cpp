#include "db/oci/OciSession.h"

#include "db/oci/OciEnvironment.h"
#include "db/oci/OciError.h"
#include "db/oci/OciStatement.h"
#include "db/oci/OciVersion.h"

#include <algorithm>
#include <cstdlib>

namespace tamrel::db::oci {
COciSession::COciSession(std::shared_ptr<COciEnvironment> env) : m_pEnv(std::move(env)) {}

COciSession::~COciSession() {
    Disconnect();
}

const COciApi& COciSession::Api() const {
    return m_pEnv->Api();
}

void* COciSession::EnvHandle() const {
    return m_pEnv->Handle();
}

int COciSession::Fail(int rc) {
    m_error = ReadError(Api(), m_pErr, kHtypeError, rc);
    return kStatusError;
}

int COciSession::Abandon(int rc) {
    if (rc != kOciSuccess)
        Fail(rc);
    ReleaseHandles();
    return kStatusError;
}

// Without a usable client every refusal repeats why, rather than "not connected".
int COciSession::NotConnected() {
    if (!m_pEnv->IsReady())
        return Fail(0, m_pEnv->ErrorText());
    return Fail(3114, "ORA-03114: not connected to ORACLE");
}

int COciSession::Fail(int code, const std::string& text) {
    m_error = {code, text};
    return kStatusError;
}

bool COciSession::Alloc(void** handle, unsigned type) {
    int rc = Api().HandleAlloc(EnvHandle(), handle, type, 0, nullptr);
    if (rc == kOciSuccess && *handle)
        return true;
    *handle = nullptr;
    m_error = {0, "The Oracle client cannot allocate a handle (type " + std::to_string(type) + ", status " +
                      std::to_string(rc) + ")."};
    return false;
}

int COciSession::Connect(const ConnectParams& params) {
    if (m_bConnected || m_pErr)
        Disconnect();
    if (!m_pEnv->IsReady())
        return Fail(0, m_pEnv->ErrorText());
    if (!Alloc(&m_pErr, kHtypeError) || !Alloc(&m_pSrv, kHtypeServer))
        return Abandon();
    const COciApi& api = Api();
    // An empty name attaches to the client's default database.
    const char* link = params.serviceName.empty() ? nullptr : params.serviceName.c_str();
    int rc = api.ServerAttach(m_pSrv, m_pErr, link, static_cast<int>(params.serviceName.size()), kOciDefault);
    if (rc != kOciSuccess && rc != kOciSuccessWithInfo)
        return Abandon(rc);
    m_bAttached = true;
    if (!Alloc(&m_pSvc, kHtypeSvcCtx) || !Alloc(&m_pSes, kHtypeSession))
        return Abandon();
    auto set = [&](void* target, unsigned type, const void* value, size_t size, unsigned attr) {
        return api.AttrSet(target, type, const_cast<void*>(value), static_cast<unsigned>(size), attr, m_pErr);
    };
    rc = set(m_pSvc, kHtypeSvcCtx, m_pSrv, 0, kAttrServer);
    // An external logon sends no name and no password: the client takes both from its wallet.
    if (rc == kOciSuccess && !params.external)
        rc = set(m_pSes, kHtypeSession, params.user.data(), params.user.size(), kAttrUsername);
    if (rc == kOciSuccess && !params.external)
        rc = set(m_pSes, kHtypeSession, params.password.data(), params.password.size(), kAttrPassword);
    if (rc == kOciSuccess)
        rc = set(m_pSvc, kHtypeSvcCtx, m_pSes, 0, kAttrSession);
    if (rc != kOciSuccess)
        return Abandon(rc);
    rc = api.SessionBegin(m_pSvc, m_pErr, m_pSes, params.external ? kCredExt : kCredRdbms,
                          static_cast<unsigned>(params.mode));
    if (rc != kOciSuccess && rc != kOciSuccessWithInfo)
        return Abandon(rc);
    m_bBegun = true;
    m_bConnected = true;
    // Connected with a warning (a password about to expire): keep it readable.
    DbError warning = rc == kOciSuccessWithInfo ? ReadError(api, m_pErr, kHtypeError, rc) : DbError{};
    ReadVersion();
    // As the administrator wrote it, like the sandbox: callers compare it without regard to case.
    // An external logon's account is the one the wallet chose: the server says which.
    m_strUser = params.external ? QuerySessionUser() : params.user;
    m_error = warning;
    return kStatusSuccess;
}

void COciSession::ReadVersion() {
    const COciApi& api = Api();
    char banner[1024] = {};
    unsigned packed = 0;
    int rc = kOciError;
    if (api.ServerRelease2)
        rc = api.ServerRelease2(m_pSvc, m_pErr, banner, sizeof banner, kHtypeSvcCtx, &packed, kOciDefault);
    else if (api.ServerRelease)
        rc = api.ServerRelease(m_pSvc, m_pErr, banner, sizeof banner, kHtypeSvcCtx, &packed);
    if (rc != kOciSuccess) {
        packed = 0;
        rc = api.ServerVersion(m_pSvc, m_pErr, banner, sizeof banner, kHtypeSvcCtx);
        if (rc != kOciSuccess)
            banner[0] = '\0';
    }
    m_version.text = banner;
    while (!m_version.text.empty() && (m_version.text.back() == '\n' || m_version.text.back() == ' '))
        m_version.text.pop_back();
    ReleaseNumbers numbers = packed ? DecodeRelease(packed) : ParseBanner(m_version.text);
    m_version.major = numbers.major;
    m_version.minor = numbers.minor;
}

std::string COciSession::QuerySessionUser() {
    COciStatement query(*this);
    Row row;
    if (query.Prepare("SELECT USER FROM DUAL") == kStatusSuccess && query.Execute() == kStatusSuccess &&
        query.Fetch(row) == kStatusSuccess && !row.empty() && row[0])
        return *row[0];
    return {};
}

void COciSession::Disconnect() {
    // Statements first: their handles belong to this connection.
    for (COciStatement* statement : std::vector<COciStatement*>(m_statements))
        statement->Invalidate();
    m_statements.clear();
    ReleaseHandles();
}

void COciSession::ReleaseHandles() {
    if (!m_pEnv->IsReady())
        return;
    const COciApi& api = Api();
    // Ending a session would commit its open transaction: work nobody committed is
    // rolled back instead, as the sandbox does.
    if (m_bBegun) {
        api.TransRollback(m_pSvc, m_pErr, kOciDefault);
        api.SessionEnd(m_pSvc, m_pErr, m_pSes, kOciDefault);
    }
    if (m_bAttached)
        api.ServerDetach(m_pSrv, m_pErr, kOciDefault);
    if (m_pSes)
        api.HandleFree(m_pSes, kHtypeSession);
    if (m_pSvc)
        api.HandleFree(m_pSvc, kHtypeSvcCtx);
    if (m_pSrv)
        api.HandleFree(m_pSrv, kHtypeServer);
    if (m_pErr)
        api.HandleFree(m_pErr, kHtypeError);
    m_pSes = m_pSvc = m_pSrv = m_pErr = nullptr;
    m_bBegun = m_bAttached = m_bConnected = false;
}

int COciSession::Execute(const std::string& sql) {
    if (!m_bConnected)
        return NotConnected();
    COciStatement statement(*this);
    int status = statement.ExecuteDirect(sql);
    m_error = statement.LastError();
    return status;
}

int COciSession::Commit() {
    if (!m_bConnected)
        return NotConnected();
    int rc = Api().TransCommit(m_pSvc, m_pErr, kOciDefault);
    if (rc == kOciSuccess)
        m_error = {};
    else if (rc == kOciSuccessWithInfo)
        m_error = ReadError(Api(), m_pErr, kHtypeError, rc);
    else
        return Fail(rc);
    return rc;
}

std::unique_ptr<IStatement> COciSession::CreateStatement() {
    if (!m_bConnected)
        return NotConnected(), nullptr;
    auto statement = std::make_unique<COciStatement>(*this);
    m_statements.push_back(statement.get());
    return statement;
}

void COciSession::Forget(COciStatement* statement) {
    m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), statement), m_statements.end());
}

bool COciSession::ObjectExists(const std::string& owner, const std::string& name) {
    if (!m_bConnected)
        return NotConnected(), false;
    COciStatement query(*this);
    Row row;
    int status = query.Prepare("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OWNER = :o AND OBJECT_NAME = :n");
    if (status == kStatusSuccess)
        status = query.BindText(":o", owner);
    if (status == kStatusSuccess)
        status = query.BindText(":n", name);
    if (status == kStatusSuccess)
        status = query.Execute();
    if (status == kStatusSuccess)
        status = query.Fetch(row);
    m_error = query.LastError();
    if (status != kStatusSuccess || row.empty() || !row[0])
        return false;
    return std::atoi(row[0]->c_str()) > 0;
}

} // namespace tamrel::db::oci
