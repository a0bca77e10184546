#pragma once
// One connection through the Oracle client: server, service context and user
// session handles with an error handle of its own. Statements created from it are
// tracked so that a disconnect releases them before the session ends.
#include "db/DbDriver.h"
#include "db/oci/OciApi.h"

#include <memory>
#include <vector>

namespace tamrel::db::oci {

class COciEnvironment;
class COciStatement;

class COciSession : public ISession {
public:
    explicit COciSession(std::shared_ptr<COciEnvironment> env);
    ~COciSession() override;
    COciSession(const COciSession&) = delete;
    COciSession& operator=(const COciSession&) = delete;

    int Connect(const ConnectParams& params) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_bConnected; }
    int Execute(const std::string& sql) override;
    int Commit() override;
    std::unique_ptr<IStatement> CreateStatement() override;
    ServerVersion Version() const override { return m_version; }
    std::string User() const override { return m_strUser; }
    bool ObjectExists(const std::string& owner, const std::string& name) override;
    const DbError& LastError() const override { return m_error; }

    // For the statements of this session.
    const COciApi& Api() const;
    void* EnvHandle() const;
    void* ServiceContext() const { return m_pSvc; }
    void Forget(COciStatement* statement);

private:
    int Fail(int rc);
    int Fail(int code, const std::string& text);
    int NotConnected();
    // Releases what a failed connect built; reads the error of `rc` first.
    int Abandon(int rc = kOciSuccess);
    bool Alloc(void** handle, unsigned type);
    void ReleaseHandles();
    void ReadVersion();
    std::string QuerySessionUser();

    std::shared_ptr<COciEnvironment> m_pEnv;
    void* m_pErr = nullptr;
    void* m_pSrv = nullptr;
    void* m_pSvc = nullptr;
    void* m_pSes = nullptr;
    bool m_bAttached = false;
    bool m_bBegun = false;
    bool m_bConnected = false;
    ServerVersion m_version;
    std::string m_strUser;
    DbError m_error;
    std::vector<COciStatement*> m_statements;
};

} // namespace tamrel::db::oci
