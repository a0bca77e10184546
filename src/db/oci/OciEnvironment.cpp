#include "db/oci/OciEnvironment.h"

#include "db/oci/OciError.h"
#include "db/oci/OciLibrary.h"

#include <mutex>

namespace tamrel::db::oci {
namespace {

// Loaded once per process and kept: the library path cannot change while we run.
const COciLibrary* ProcessLibrary(std::string& error) {
    static std::once_flag once;
    static const COciLibrary* library = nullptr;
    static std::string loadError;
    std::call_once(once, [] {
        auto* candidate = new COciLibrary;
        if (candidate->Load())
            library = candidate;
        else {
            loadError = candidate->ErrorText();
            delete candidate;
        }
    });
    error = loadError;
    return library;
}

} // namespace

std::shared_ptr<COciEnvironment> COciEnvironment::Shared() {
    static std::mutex mutex;
    static std::weak_ptr<COciEnvironment> current;
    std::lock_guard lock(mutex);
    if (auto env = current.lock())
        return env;
    std::string loadError;
    const COciLibrary* library = ProcessLibrary(loadError);
    std::shared_ptr<COciEnvironment> env(new COciEnvironment);
    env->Create(library, loadError);
    current = env;
    return env;
}

void COciEnvironment::Create(const COciLibrary* library, const std::string& loadError) {
    if (!library) {
        m_strError = loadError;
        return;
    }
    m_pLibrary = library;
    m_pApi = &library->Api();
    void* env = nullptr;
    // UTF-8 for every text in both directions, whatever NLS_LANG says.
    int rc = m_pApi->EnvNlsCreate(&env, kOciThreaded, nullptr, nullptr, nullptr, nullptr, 0, nullptr, kCharsetAl32Utf8,
                                  kCharsetAl32Utf8);
    if ((rc == kOciSuccess || rc == kOciSuccessWithInfo) && env) {
        m_pEnv = env;
        return;
    }
    std::string reason = "status " + std::to_string(rc);
    if (env) {
        reason = ReadError(*m_pApi, env, kHtypeEnv, rc).text;
        m_pApi->HandleFree(env, kHtypeEnv);
    }
    m_strError = "Cannot create the Oracle client environment with " + library->Path() + " (" + reason +
                 "). Check that ORACLE_HOME and " + LibraryPathVariable() +
                 " point at one complete Oracle client installation.";
}

COciEnvironment::~COciEnvironment() {
    if (m_pEnv)
        m_pApi->HandleFree(m_pEnv, kHtypeEnv);
}

std::string COciEnvironment::ClientVersion() const {
    return m_pLibrary ? m_pLibrary->ClientVersionText() : std::string();
}

const std::string& COciEnvironment::LibraryPath() const {
    static const std::string none;
    return m_pLibrary ? m_pLibrary->Path() : none;
}

} // namespace tamrel::db::oci
