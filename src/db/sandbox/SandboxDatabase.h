#pragma once
// One simulated database as this process sees it: its SQLite file, shared by every
// session of the process that connects to it, with the table locks those sessions hold.
#include "db/sandbox/ReleaseCatalog.h"
#include "db/sandbox/SandboxStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tamrel::sandbox {

enum class LockMode { RowExclusive, Exclusive };

struct ConnectedSession {
    std::string user;
    std::string schema;
    std::string program;
};

class CSandboxDatabase {
public:
    // The process's engine for `file`, opened on first use. Null with `error` when the
    // file cannot be opened or is not a sandbox database; `damaged` tells the latter (a
    // file that opens but holds no readable sandbox database: random bytes, cut short).
    static std::shared_ptr<CSandboxDatabase> Open(const std::filesystem::path& file, std::string* error,
                                                  bool* damaged = nullptr);
    ~CSandboxDatabase();

    std::recursive_mutex& Mutex() { return m_mutex; }
    CStore& Store() { return m_store; }
    const ReleaseProfile& Release() const { return *m_pRelease; }
    int Code() const { return m_pRelease->code; }
    int Major() const { return m_pRelease->major; }
    const std::string& Service() const { return m_strService; }
    std::string Setting(const std::string& key) const;
    std::string Parameter(const std::string& name);
    bool DictionaryAccessible(); // O7_DICTIONARY_ACCESSIBILITY
    // The container this file is: 0 a non-CDB, 1 a CDB's root, 3 and up a PDB.
    int ConId() const { return m_nConId; }
    bool IsRoot() const { return m_nConId == 1; }
    bool IsPdb() const { return m_nConId >= 3; }
    // CON_NAME: CDB$ROOT, the PDB's name, or the database name of a non-CDB.
    std::string ContainerName() const;
    const std::string& CdbService() const { return m_strCdb; } // the root's service; empty for a non-CDB

    int AttachSession(const ConnectedSession& info);
    void DetachSession(int sessionId);
    std::map<int, ConnectedSession> Sessions() const { return m_sessions; }

    // Takes a table lock for `sessionId`; false when another session's lock conflicts.
    bool TryLock(int sessionId, long long objectId, LockMode mode);
    void ReleaseLocks(int sessionId);
    bool LockedByOthers(int sessionId, long long objectId) const;

    // Whether statements go to the journal: read from the file when the database is opened
    // and at each logon (another program may have switched it), so a statement costs one
    // flag check.
    bool Journaling() const { return m_bJournal; }
    void SetJournaling(bool on) { m_bJournal = on; }

    // Drops everything and seeds the database again (the identity is kept).
    void Reseed(const std::string& sysPassword, const std::string& systemPassword);

private:
    CSandboxDatabase() = default;
    bool Load(std::string* error);

    std::recursive_mutex m_mutex;
    CStore m_store;
    std::filesystem::path m_file;
    const ReleaseProfile* m_pRelease = nullptr;
    std::string m_strService;
    int m_nConId = 0;
    std::string m_strCdb;
    std::map<std::string, std::string> m_settings;
    std::map<int, ConnectedSession> m_sessions;
    std::map<long long, std::map<int, LockMode>> m_locks;
    int m_nNextSession = 1;
    bool m_bJournal = false;
};

} // namespace tamrel::sandbox
