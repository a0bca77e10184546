// The Oracle client driver: sessions over the client library loaded at run time.
#include "db/DbDriver.h"
#include "db/oci/OciEnvironment.h"
#include "db/oci/OciLibrary.h"
#include "db/oci/OciSession.h"

#include "db/TnsNamesLocator.h"

#include <filesystem>

namespace tamrel::db {
namespace {

class COciDriver : public IDriver {
public:
    explicit COciDriver(std::shared_ptr<oci::COciEnvironment> env) : m_pEnv(std::move(env)) {}
    const char* Name() const override { return "oci"; }
    // A session of a driver whose library did not load fails to connect with the reason.
    std::unique_ptr<ISession> CreateSession() override { return std::make_unique<oci::COciSession>(m_pEnv); }
    // Found the way the client finds it; Instant Client keeps it beside the library.
    std::string TnsNamesFile() override { return TnsNamesLocation(); }
    std::string TnsNamesLocation() const override {
        const std::string& library = m_pEnv->LibraryPath();
        std::string dir = library.empty() ? "" : std::filesystem::path(library).parent_path().string();
        return FindClientTnsNamesFile(dir);
    }
    std::string EnvironmentError() const override {
        return m_pEnv->LibraryLoaded() && !m_pEnv->IsReady() ? m_pEnv->ErrorText() : std::string();
    }
    std::vector<std::string> LibraryCandidates() const override { return oci::COciLibrary::CandidateNames(); }
    std::string ClientVersion() const override { return m_pEnv->ClientVersion(); }
    std::string LibraryPath() const override { return m_pEnv->LibraryPath(); }
    std::string LoadError() const override { return m_pEnv->LibraryLoaded() ? std::string() : m_pEnv->ErrorText(); }

private:
    std::shared_ptr<oci::COciEnvironment> m_pEnv;
};

} // namespace

std::unique_ptr<IDriver> CreateOciDriver(bool* loaded) {
    auto env = oci::COciEnvironment::Shared();
    if (loaded)
        *loaded = env->LibraryLoaded();
    return std::make_unique<COciDriver>(std::move(env));
}

} // namespace tamrel::db
