// Placeholder until the sandbox server lands.
#include "db/DbDriver.h"

namespace tamrel::db {
namespace {
class CNoSession : public ISession {
public:
    int Connect(const ConnectParams&) override {
        m_error = {12154, "ORA-12154: TNS:could not resolve the connect identifier specified"};
        return kStatusError;
    }
    void Disconnect() override {}
    bool IsConnected() const override { return false; }
    int Execute(const std::string&) override { return kStatusError; }
    int Commit() override { return kStatusError; }
    std::unique_ptr<IStatement> CreateStatement() override { return nullptr; }
    ServerVersion Version() const override { return {}; }
    std::string User() const override { return {}; }
    bool ObjectExists(const std::string&, const std::string&) override { return false; }
    const DbError& LastError() const override { return m_error; }

private:
    DbError m_error;
};
class CPlaceholderDriver : public IDriver {
public:
    const char* Name() const override { return "sandbox"; }
    std::unique_ptr<ISession> CreateSession() override { return std::make_unique<CNoSession>(); }
    std::string TnsNamesFile() override { return {}; }
};
} // namespace

std::unique_ptr<IDriver> CreateSandboxDriver() { return std::make_unique<CPlaceholderDriver>(); }

} // namespace tamrel::db
