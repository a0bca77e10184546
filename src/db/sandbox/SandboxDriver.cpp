// The sandbox driver: sessions of the built-in simulated server.
#include "db/DbDriver.h"
#include "db/sandbox/SandboxApi.h"

namespace tamrel::db {
namespace {

class CSandboxDriver : public IDriver {
public:
    const char* Name() const override { return "sandbox"; }
    std::unique_ptr<ISession> CreateSession() override { return tamrel::sandbox::NewSandboxSession(); }
    std::string TnsNamesFile() override {
        std::string error;
        if (!tamrel::sandbox::EnsureSandbox(&error))
            return {};
        return tamrel::sandbox::TnsNamesPath().string();
    }
    std::string TnsNamesLocation() const override { return tamrel::sandbox::TnsNamesPath().string(); }
};

} // namespace

std::unique_ptr<IDriver> CreateSandboxDriver() {
    return std::make_unique<CSandboxDriver>();
}

} // namespace tamrel::db
