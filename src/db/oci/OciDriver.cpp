// Placeholder until the Oracle client driver lands: every connection fails clearly.
#include "db/DbDriver.h"

namespace tamrel::db {
namespace {
class COciUnavailableSession : public ISession {
public:
    int Connect(const ConnectParams&) override {
        m_error = {0, "The Oracle client driver is not available in this build."};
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
class COciUnavailableDriver : public IDriver {
public:
    const char* Name() const override { return "oci"; }
    std::unique_ptr<ISession> CreateSession() override { return std::make_unique<COciUnavailableSession>(); }
    std::string TnsNamesFile() override { return {}; }
};
} // namespace

std::unique_ptr<IDriver> CreateOciDriver(bool* loaded) {
    if (loaded) *loaded = false;
    return std::make_unique<COciUnavailableDriver>();
}

} // namespace tamrel::db
