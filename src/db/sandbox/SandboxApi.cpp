#include "db/sandbox/SandboxApi.h"

#include "common/EasyConnect.h"
#include "common/HomeDirectory.h"
#include "db/StatementRecorder.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/SandboxSession.h"
#include "db/sandbox/SessionKills.h"
#include "db/sandbox/SqlLexer.h"

#include <cctype>
#include <ctime>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace tamrel::sandbox {
namespace {

namespace fs = std::filesystem;

fs::path FileOf(const std::string& service) {
    return SandboxDirectory() / (ToUpper(service) + ".db");
}

// Seeds into a temporary file and renames it, so that no process ever opens a
// half-made database.
bool CreateDatabase(const ServiceProfile& service, const InitOptions& options, std::string* error) {
    fs::path target = FileOf(service.service);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    {
        CStore store;
        if (!store.Open(temp, error, true))
            return false;
        try {
            SeedDatabase(store, *service.release, SeedOptionsFor(service, options.sysPassword, options.systemPassword),
                         false);
            store.Exec("PRAGMA journal_mode=WAL");
        } catch (const COraError& e) {
            if (error)
                *error = e.text;
            store.Close();
            fs::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    fs::remove(fs::path(temp.string() + "-wal"), ec);
    fs::remove(fs::path(temp.string() + "-shm"), ec);
    if (fs::exists(target)) { // another process was quicker
        fs::remove(temp, ec);
        return true;
    }
    fs::rename(temp, target, ec);
    if (ec && error)
        *error = "cannot create " + target.string() + ": " + ec.message();
    return !ec;
}

void WriteTnsNames() {
    std::ofstream out(TnsNamesPath(), std::ios::trunc);
    out << "# Databases of the Tamrel sandbox (the built-in simulated Oracle servers).\n"
           "# Written by 'tamrel-config sandbox init'; \"(LOCAL)\" is ORA10G.\n"
           "# A container database's root and each of its pluggable databases are services of their own.\n";
    for (const auto& s : AllServices()) {
        if (!fs::exists(FileOf(s.service)))
            continue;
        out << "\n"
            << s.service << " =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = 1521))\n"
            << "    (CONNECT_DATA = (SERVICE_NAME = " << s.service << "))\n  )\n";
    }
}

std::mutex& InitMutex() {
    static std::mutex mutex;
    return mutex;
}

bool Complete() {
    if (!fs::exists(TnsNamesPath()))
        return false;
    for (const auto& s : AllServices())
        if (!fs::exists(FileOf(s.service)))
            return false;
    return true;
}

} // namespace

fs::path SandboxDirectory() {
    return tamrel::HomePath("Sandbox");
}
fs::path TnsNamesPath() {
    return SandboxDirectory() / "tnsnames.ora";
}

bool InitSandbox(const InitOptions& options, std::vector<std::string>* created, std::string* error) {
    std::lock_guard<std::mutex> guard(InitMutex());
    std::error_code ec;
    fs::create_directories(SandboxDirectory(), ec);
    if (ec) {
        if (error)
            *error = "cannot create " + SandboxDirectory().string() + ": " + ec.message();
        return false;
    }
    for (const auto& s : AllServices()) {
        if (fs::exists(FileOf(s.service)))
            continue;
        if (!CreateDatabase(s, options, error))
            return false;
        if (created)
            created->push_back(s.service);
    }
    WriteTnsNames();
    return true;
}

bool EnsureSandbox(std::string* error) {
    if (Complete())
        return true;
    return InitSandbox({}, nullptr, error);
}

std::vector<DatabaseInfo> ListDatabases() {
    std::vector<DatabaseInfo> out;
    for (const auto& s : AllServices()) {
        fs::path file = FileOf(s.service);
        if (fs::exists(file))
            out.push_back({s.service, s.release->version, s.release->bannerRows.front(), file, s.container});
    }
    return out;
}

namespace {

enum class OpenFailure { None, UnknownService, Unusable, Damaged, NoListener, ListenerUnknownService };

// The sandbox's databases answer as if a listener on this machine served them on Easy
// Connect's default port; any other address has no listener behind it.
bool IsSandboxListener(const EasyConnect& address) {
    const std::string host = ToUpper(address.host);
    return (host == "LOCALHOST" || host == "127.0.0.1" || host == "::1") && address.port == kEasyConnectDefaultPort;
}

// The database an Easy Connect string names, or the failure a client would meet.
bool ResolveEasyConnect(const std::string& text, std::string& name, OpenFailure& failure) {
    EasyConnect address;
    if (!ParseEasyConnect(text, address)) {
        failure = OpenFailure::UnknownService;
        return false;
    }
    if (!IsSandboxListener(address)) {
        failure = OpenFailure::NoListener;
        return false;
    }
    name = address.serviceName;
    bool plain = !name.empty();
    for (char c : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    std::error_code ec;
    if (!plain || !fs::exists(FileOf(name), ec)) {
        failure = OpenFailure::ListenerUnknownService;
        return false;
    }
    return true;
}

int FailureCode(OpenFailure failure);

// A connection to a database whose file is there but unusable fails as with a server
// that is not up: ORA-01034, and the text says which file and what to do.
constexpr int kUnusableFileCode = 1034;

std::string UnusableFileMessage(const fs::path& file, const std::string& problem, const std::string& remedy) {
    return "ORA-01034: ORACLE not available: the sandbox database file " + file.string() + " " + problem + "; " +
           remedy;
}

std::shared_ptr<CSandboxDatabase> OpenService(const std::string& service, std::string* error, OpenFailure& failure) {
    failure = OpenFailure::None;
    std::string name = service.empty() ? kLocalService : service;
    if (IsEasyConnect(service) && !ResolveEasyConnect(service, name, failure)) {
        if (error)
            *error = OraMessage(FailureCode(failure), "", 10);
        return nullptr;
    }
    // A service name is a plain identifier; anything else cannot name a file here.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            failure = OpenFailure::UnknownService;
            if (error)
                *error = OraMessage(12154, "", 10);
            return nullptr;
        }
    fs::path file = FileOf(name);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        failure = OpenFailure::UnknownService;
        if (error)
            *error = OraMessage(12154, "", 10);
        return nullptr;
    }
    if (!fs::is_regular_file(status)) { // SQLite would wait on a FIFO
        failure = OpenFailure::Unusable;
        if (error)
            *error = UnusableFileMessage(file, "is not a regular file",
                                         "remove it, then tamrel-config sandbox init seeds a new database");
        return nullptr;
    }
    bool damaged = false;
    std::string why;
    auto db = CSandboxDatabase::Open(file, &why, &damaged);
    if (!db) {
        failure = damaged ? OpenFailure::Damaged : OpenFailure::Unusable;
        if (error)
            *error = damaged ? UnusableFileMessage(file, "is damaged (not a sandbox database, or cut short)",
                                                   "recover with: tamrel-config sandbox reset " + ToUpper(name) +
                                                       " (keeps the damaged file beside it under a new name)")
                             : UnusableFileMessage(file, "cannot be opened (" + why + ")",
                                                   "check its owner and permissions");
    }
    return db;
}

// Renames a damaged database file to NAME.db.damaged-<local time>, with what is left of
// its write-ahead log: a log beside the new database would be read as the new one's.
bool MoveDamagedAside(const fs::path& file, fs::path& movedTo, std::string* error) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    std::error_code ec;
    movedTo = fs::path(file.string() + ".damaged-" + stamp);
    for (int n = 2; fs::exists(fs::symlink_status(movedTo, ec)); ++n)
        movedTo = fs::path(file.string() + ".damaged-" + stamp + "-" + std::to_string(n));
    fs::rename(file, movedTo, ec);
    if (ec) {
        if (error)
            *error = "cannot move the damaged " + file.string() + " aside: " + ec.message();
        return false;
    }
    const fs::path wal(file.string() + "-wal");
    if (fs::exists(fs::symlink_status(wal, ec)))
        fs::rename(wal, fs::path(movedTo.string() + "-wal"), ec);
    fs::remove(fs::path(file.string() + "-shm"), ec);
    return true;
}

} // namespace

namespace {
int FailureCode(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::None:
        return 0;
    case OpenFailure::UnknownService:
        return 12154;
    case OpenFailure::NoListener:
        return 12541;
    case OpenFailure::ListenerUnknownService:
        return 12514;
    case OpenFailure::Unusable:
    case OpenFailure::Damaged:
        break;
    }
    return kUnusableFileCode;
}
} // namespace

std::shared_ptr<CSandboxDatabase> OpenDatabase(const std::string& service, std::string* error, int* oraCode) {
    OpenFailure failure;
    auto db = OpenService(service, error, failure);
    if (oraCode)
        *oraCode = FailureCode(failure);
    return db;
}

std::string PdbOpenMode(const CSandboxDatabase& pdb) {
    std::string ignored;
    auto root = OpenDatabase(pdb.CdbService(), &ignored);
    if (!root)
        return "MOUNTED";
    std::lock_guard<std::recursive_mutex> guard(root->Mutex());
    try {
        return root->Store().Scalar("SELECT open_mode FROM pdbs WHERE name = ?", {pdb.Service()}).value_or("MOUNTED");
    } catch (const COraError&) {
        return "MOUNTED";
    }
}

bool ResetDatabase(const std::string& service, const InitOptions& options, std::string* error, fs::path* movedAside) {
    if (movedAside)
        movedAside->clear();
    if (!EnsureSandbox(error))
        return false;
    OpenFailure failure;
    auto db = OpenService(service, error, failure);
    if (!db && failure == OpenFailure::Damaged) {
        // Not reseeded in place: the damaged file may still be wanted, so it is kept.
        fs::path movedTo;
        if (!MoveDamagedAside(FileOf(service.empty() ? kLocalService : service), movedTo, error))
            return false;
        if (movedAside)
            *movedAside = movedTo;
        return InitSandbox(options, nullptr, error);
    }
    if (!db)
        return false;
    try {
        db->Reseed(options.sysPassword, options.systemPassword);
    } catch (const COraError& e) {
        if (error)
            *error = e.text;
        return false;
    }
    return true;
}

SqlResult RunAsSysdba(const std::string& service, const std::string& sql) {
    SqlResult result;
    CSandboxSession session;
    if (session.ConnectInternal(service) != 0) {
        result.status = tamrel::db::kStatusError;
        result.error = session.LastError();
        return result;
    }
    auto stmt = session.CreateStatement();
    result.status = stmt->ExecuteDirect(sql);
    result.error = stmt->LastError();
    if (result.status == tamrel::db::kStatusError)
        return result;
    stmt->Describe(result.columns);
    tamrel::db::Row row;
    while (stmt->Fetch(row) == tamrel::db::kStatusSuccess)
        result.rows.push_back(row);
    // A statement that changed rows is kept, as SQL*Plus commits when it exits; the session
    // would roll it back when it ends.
    if (!tamrel::db::IsQueryStatement(sql) && session.Commit() != 0) {
        result.status = tamrel::db::kStatusError;
        result.error = session.LastError();
    }
    return result;
}

namespace {
template <typename F> bool WithStore(const std::string& service, std::string* error, F f) {
    if (!EnsureSandbox(error))
        return false;
    auto db = OpenDatabase(service, error);
    if (!db)
        return false;
    std::lock_guard<std::recursive_mutex> guard(db->Mutex());
    try {
        f(db->Store());
    } catch (const COraError& e) {
        if (error)
            *error = e.text;
        return false;
    }
    return true;
}
} // namespace

bool AddFaultRule(const std::string& service, const FaultRule& rule, std::string* error) {
    return WithStore(service, error, [&](CStore& s) { AddFault(s, rule); });
}

bool ListFaultRules(const std::string& service, std::vector<FaultRule>& rules, std::string* error) {
    return WithStore(service, error, [&](CStore& s) { rules = ListFaults(s); });
}

bool ClearFaultRules(const std::string& service, std::string* error) {
    return WithStore(service, error, [&](CStore& s) { ClearFaults(s); });
}

bool KillSessions(const std::string& service, std::string* error) {
    return WithStore(service, error, [](CStore& s) { KillAllSessions(s); });
}

bool RestartDatabase(const std::string& service, std::string* error) {
    return WithStore(service, error, [](CStore& s) {
        KillAllSessions(s);
        s.Exec("UPDATE parameters SET value = (SELECT value FROM spfile WHERE spfile.name = parameters.name) "
               "WHERE name IN (SELECT name FROM spfile)");
    });
}

bool SetJournal(const std::string& service, bool on, std::string* error) {
    if (!EnsureSandbox(error))
        return false;
    auto db = OpenDatabase(service, error);
    if (!db)
        return false;
    std::lock_guard<std::recursive_mutex> guard(db->Mutex());
    try {
        WriteJournalSwitch(db->Store(), on);
    } catch (const COraError& e) {
        if (error)
            *error = e.text;
        return false;
    }
    db->SetJournaling(on);
    return true;
}

bool ReadJournal(const std::string& service, std::vector<JournalEntry>& entries, std::string* error) {
    return WithStore(service, error, [&](CStore& s) { entries = JournalEntries(s); });
}

bool ClearJournal(const std::string& service, std::string* error) {
    return WithStore(service, error, [](CStore& s) { ClearJournalEntries(s); });
}

std::unique_ptr<tamrel::db::ISession> NewSandboxSession() {
    return std::make_unique<CSandboxSession>();
}

} // namespace tamrel::sandbox
