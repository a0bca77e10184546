#include "db/sandbox/SandboxApi.h"

#include "common/HomeDirectory.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/SandboxSession.h"
#include "db/sandbox/SqlLexer.h"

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
bool CreateDatabase(const ReleaseProfile& release, const InitOptions& options, std::string* error) {
    fs::path target = FileOf(release.service);
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    {
        CStore store;
        if (!store.Open(temp, error, true))
            return false;
        try {
            SeedDatabase(store, release, {release.service, options.sysPassword, options.systemPassword}, false);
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
           "# Written by 'tamrel-config sandbox init'; \"(LOCAL)\" is ORA10G.\n";
    for (const auto& r : AllReleases()) {
        if (!fs::exists(FileOf(r.service)))
            continue;
        out << "\n"
            << r.service << " =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = 1521))\n"
            << "    (CONNECT_DATA = (SERVICE_NAME = " << r.service << "))\n  )\n";
    }
}

std::mutex& InitMutex() {
    static std::mutex mutex;
    return mutex;
}

bool Complete() {
    if (!fs::exists(TnsNamesPath()))
        return false;
    for (const auto& r : AllReleases())
        if (!fs::exists(FileOf(r.service)))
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
    for (const auto& r : AllReleases()) {
        if (fs::exists(FileOf(r.service)))
            continue;
        if (!CreateDatabase(r, options, error))
            return false;
        if (created)
            created->push_back(r.service);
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
    for (const auto& r : AllReleases()) {
        fs::path file = FileOf(r.service);
        if (fs::exists(file))
            out.push_back({r.service, r.version, r.bannerRows.front(), file});
    }
    return out;
}

std::shared_ptr<CSandboxDatabase> OpenDatabase(const std::string& service, std::string* error) {
    std::string name = service.empty() ? kLocalService : service;
    // A service name is a plain identifier; anything else cannot name a file here.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            if (error)
                *error = OraMessage(12154, "", 10);
            return nullptr;
        }
    fs::path file = FileOf(name);
    if (!fs::exists(file)) {
        if (error)
            *error = OraMessage(12154, "", 10);
        return nullptr;
    }
    return CSandboxDatabase::Open(file, error);
}

bool ResetDatabase(const std::string& service, const InitOptions& options, std::string* error) {
    if (!EnsureSandbox(error))
        return false;
    auto db = OpenDatabase(service, error);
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

std::unique_ptr<tamrel::db::ISession> NewSandboxSession() {
    return std::make_unique<CSandboxSession>();
}

} // namespace tamrel::sandbox
