#include "db/sandbox/SandboxDatabase.h"

#include "db/sandbox/OraError.h"
#include "db/sandbox/SandboxSeeder.h"

#include <cstdlib>

namespace tamrel::sandbox {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::weak_ptr<CSandboxDatabase>>& Registry() {
    static std::map<std::string, std::weak_ptr<CSandboxDatabase>> registry;
    return registry;
}

} // namespace

std::shared_ptr<CSandboxDatabase> CSandboxDatabase::Open(const std::filesystem::path& file, std::string* error,
                                                         bool* damaged) {
    if (damaged)
        *damaged = false;
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(file, ec).string();
    if (ec)
        key = file.string();
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& slot = Registry()[key];
    if (auto existing = slot.lock())
        return existing;
    std::shared_ptr<CSandboxDatabase> db(new CSandboxDatabase());
    db->m_file = file;
    if (!db->m_store.Open(file, error))
        return nullptr;
    if (!db->Load(error)) {
        if (damaged)
            *damaged = true;
        return nullptr;
    }
    slot = db;
    return db;
}

CSandboxDatabase::~CSandboxDatabase() = default;

bool CSandboxDatabase::Load(std::string* error) {
    try {
        m_settings.clear();
        for (auto& row : m_store.Query("SELECT key, value FROM settings"))
            m_settings[row[0].value_or("")] = row[1].value_or("");
    } catch (const COraError&) {
        if (error)
            *error = "not a sandbox database: " + m_file.string();
        return false;
    }
    m_pRelease = FindReleaseByCode(std::atoi(Setting("release_code").c_str()));
    m_strService = Setting("service");
    m_nConId = std::atoi(Setting("con_id").c_str());
    m_strCdb = Setting("cdb");
    m_bJournal = Setting("journal") == "1";
    if (!m_pRelease) {
        if (error)
            *error = "not a sandbox database: " + m_file.string();
        return false;
    }
    return true;
}

std::string CSandboxDatabase::Setting(const std::string& key) const {
    auto it = m_settings.find(key);
    return it == m_settings.end() ? std::string() : it->second;
}

std::string CSandboxDatabase::Parameter(const std::string& name) {
    return m_store.Scalar("SELECT value FROM parameters WHERE name = ?", {name}).value_or("");
}

std::string CSandboxDatabase::ContainerName() const {
    return m_nConId == 0 ? Setting("db_name") : Setting("container");
}

bool CSandboxDatabase::DictionaryAccessible() {
    return Parameter("O7_DICTIONARY_ACCESSIBILITY") == "TRUE";
}

int CSandboxDatabase::AttachSession(const ConnectedSession& info) {
    int id = m_nNextSession++;
    m_sessions[id] = info;
    return id;
}

void CSandboxDatabase::DetachSession(int sessionId) {
    ReleaseLocks(sessionId);
    m_sessions.erase(sessionId);
}

bool CSandboxDatabase::TryLock(int sessionId, long long objectId, LockMode mode) {
    auto& holders = m_locks[objectId];
    for (const auto& [holder, held] : holders) {
        if (holder == sessionId)
            continue;
        if (mode == LockMode::Exclusive || held == LockMode::Exclusive)
            return false;
    }
    auto mine = holders.find(sessionId);
    if (mine == holders.end() || mode == LockMode::Exclusive)
        holders[sessionId] = mode;
    return true;
}

void CSandboxDatabase::ReleaseLocks(int sessionId) {
    for (auto it = m_locks.begin(); it != m_locks.end();) {
        it->second.erase(sessionId);
        it = it->second.empty() ? m_locks.erase(it) : std::next(it);
    }
}

bool CSandboxDatabase::LockedByOthers(int sessionId, long long objectId) const {
    auto it = m_locks.find(objectId);
    if (it == m_locks.end())
        return false;
    for (const auto& entry : it->second)
        if (entry.first != sessionId)
            return true;
    return false;
}

void CSandboxDatabase::Reseed(const std::string& sysPassword, const std::string& systemPassword) {
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    SeedOptions options{Setting("service"), sysPassword, systemPassword};
    ServiceProfile service;
    if (FindService(Setting("service"), service))
        options = SeedOptionsFor(service, sysPassword, systemPassword);
    SeedDatabase(m_store, *m_pRelease, options, true);
    m_locks.clear();
    std::string ignored;
    Load(&ignored);
}

} // namespace tamrel::sandbox
