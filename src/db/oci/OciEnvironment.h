#pragma once
// The process's Oracle client environment: the loaded library and one threaded
// environment handle that every session shares (each session has its own error
// handle, so sessions may run on separate threads). It is freed when the last
// driver or session holding it lets go.
#include "db/oci/OciApi.h"

#include <memory>
#include <string>

namespace tamrel::db::oci {

class COciLibrary;

class COciEnvironment {
public:
    // The shared environment, created on the first call (or after the last holder
    // released it). Never null: a failure is kept in ErrorText().
    static std::shared_ptr<COciEnvironment> Shared();

    ~COciEnvironment();
    COciEnvironment(const COciEnvironment&) = delete;
    COciEnvironment& operator=(const COciEnvironment&) = delete;

    bool LibraryLoaded() const { return m_pLibrary != nullptr; }
    bool IsReady() const { return m_pEnv != nullptr; }
    // Why the library or the environment is not there: one text for the user.
    const std::string& ErrorText() const { return m_strError; }
    const COciApi& Api() const { return *m_pApi; }
    void* Handle() const { return m_pEnv; }
    const std::string& LibraryPath() const;
    std::string ClientVersion() const;

private:
    COciEnvironment() = default;
    void Create(const COciLibrary* library, const std::string& loadError);

    const COciLibrary* m_pLibrary = nullptr;
    const COciApi* m_pApi = nullptr;
    void* m_pEnv = nullptr;
    std::string m_strError;
};

} // namespace tamrel::db::oci
