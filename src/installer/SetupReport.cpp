#include "installer/SetupReport.h"

#include "common/HomeDirectory.h"
#include "db/DbDriver.h"
#include "db/SqlNetFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace tamrel {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kLibraryPathVariable = "PATH";
#else
constexpr const char* kLibraryPathVariable = "LD_LIBRARY_PATH";
#endif

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

void ReadDriver(SetupReport& r) {
    r.driverSetting = Env("TAMREL_DRIVER");
    r.driver = db::ActiveDriver().Name();
    r.sandboxByDefault = db::IsSandboxByDefault();
    switch (db::ReadDriverSetting()) {
    case db::DriverSetting::Sandbox:
        r.driverReason = "TAMREL_DRIVER=" + r.driverSetting + " chooses the built-in sandbox (simulated databases)";
        break;
    case db::DriverSetting::Oci:
        r.driverReason = "TAMREL_DRIVER=" + r.driverSetting + " requires the Oracle client";
        break;
    default:
        r.driverReason = r.sandboxByDefault ? "TAMREL_DRIVER is unset and the Oracle client could not be loaded: "
                                              "runs use the built-in sandbox (simulated databases), not a real "
                                              "database"
                                            : "TAMREL_DRIVER is unset and the Oracle client library loaded";
        break;
    }
}

// The client is asked about whichever driver runs: a sandbox chosen on purpose still
// shows whether a real database could be reached.
void ReadClient(SetupReport& r) {
    const bool clientActive = r.driver == "oci";
    std::unique_ptr<db::IDriver> probe = clientActive ? nullptr : db::CreateOciDriver(nullptr);
    const db::IDriver& client = clientActive ? db::ActiveDriver() : *probe;
    r.clientLibrary = client.LibraryPath();
    r.clientLoaded = !r.clientLibrary.empty();
    r.clientVersion = client.ClientVersion();
    r.clientError = r.clientLoaded ? client.EnvironmentError() : client.LoadError();
    r.clientSearched = client.LibraryCandidates();
    r.libraryPathVariable = kLibraryPathVariable;
    r.libraryPath = Env(kLibraryPathVariable);
    const std::string libraryDir = r.clientLoaded ? fs::path(r.clientLibrary).parent_path().string() : "";
    r.sqlnetFile = db::FindClientSqlNetFile(libraryDir);
    r.walletDirectory = r.sqlnetFile.empty() ? "" : db::SqlNetWalletDirectory(r.sqlnetFile);
    r.walletExists = IsDirectory(r.walletDirectory);
    r.tnsnamesFile = clientActive ? client.TnsNamesLocation() : db::ActiveDriver().TnsNamesLocation();
}

void AddFinding(SetupReport& r, bool problem, const std::string& subject, const std::string& text) {
    r.findings.push_back({problem, subject, text});
}

// What is missing. A problem when it stops the driver a run would use; a warning when it
// matters only to the client a sandbox run does not use, or to some connections.
void FindMissing(SetupReport& r) {
    const bool clientActive = r.driver == "oci";
    if (!r.clientError.empty())
        AddFinding(r, clientActive || r.sandboxByDefault, "client", r.clientError);
    if (!r.oracleHome.empty() && !r.oracleHomeExists)
        AddFinding(r, false, "ORACLE_HOME", "ORACLE_HOME names " + r.oracleHome + ", a folder that does not exist");
    if (!r.tnsAdmin.empty() && !r.tnsAdminExists)
        AddFinding(r, clientActive, "TNS_ADMIN",
                   "TNS_ADMIN names " + r.tnsAdmin +
                       ", a folder that does not exist: the client finds no tnsnames.ora or sqlnet.ora there");
    if (r.tnsnamesFile.empty())
        AddFinding(r, false, "tnsnames.ora",
                   "no tnsnames.ora was found: only Easy Connect strings (host[:port]/service) can be used");
    if (clientActive && r.sqlnetFile.empty())
        AddFinding(r, false, "sqlnet.ora", "no sqlnet.ora was found: external logons (a wallet) cannot work");
    if (!r.walletDirectory.empty() && !r.walletExists)
        AddFinding(r, false, "wallet",
                   r.sqlnetFile + " names the wallet folder " + r.walletDirectory + ", which does not exist");
}

std::string OrNone(const std::string& value, const char* none) {
    return value.empty() ? none : value;
}

} // namespace

bool SetupReport::RunWouldWork() const {
    for (const SetupFinding& finding : findings)
        if (finding.problem)
            return false;
    return true;
}

SetupReport ReadSetupReport() {
    SetupReport r;
    ReadDriver(r);
    ReadClient(r);
    r.oracleHome = Env("ORACLE_HOME");
    r.oracleHomeExists = IsDirectory(r.oracleHome);
    r.tnsAdmin = Env("TNS_ADMIN");
    r.tnsAdminExists = IsDirectory(r.tnsAdmin);
    const HomeLayout layout = CurrentHomeLayout();
    r.homeDirectory = layout.home.string();
    r.homeKind = HomeKindName(layout.kind);
    r.catalogDirectory = layout.catalog.string();
    FindMissing(r);
    return r;
}

std::string SetupReportText(const SetupReport& r) {
    std::ostringstream out;
    out << "Driver          : " << r.driver << " (" << r.driverReason << ")\n";
    if (r.clientLoaded)
        out << "Oracle client   : " << r.clientLibrary << ", version " << OrNone(r.clientVersion, "unknown") << "\n";
    else
        out << "Oracle client   : not loaded\n";
    out << "  looked for    : " << JoinNames(r.clientSearched) << "\n";
    out << "  " << r.libraryPathVariable << std::string(14 - std::min<size_t>(14, r.libraryPathVariable.size()), ' ')
        << ": " << OrNone(r.libraryPath, "unset") << "\n";
    out << "ORACLE_HOME     : " << OrNone(r.oracleHome, "unset")
        << (!r.oracleHome.empty() && !r.oracleHomeExists ? " (no such folder)" : "") << "\n";
    out << "TNS_ADMIN       : " << OrNone(r.tnsAdmin, "unset")
        << (!r.tnsAdmin.empty() && !r.tnsAdminExists ? " (no such folder)" : "") << "\n";
    out << "tnsnames.ora    : " << OrNone(r.tnsnamesFile, "none found")
        << (r.driver == "sandbox" && !r.tnsnamesFile.empty()
                ? (IsFile(r.tnsnamesFile) ? " (the sandbox's)" : " (the sandbox's, made on first use)")
                : "")
        << "\n";
    out << "sqlnet.ora      : " << OrNone(r.sqlnetFile, "none found") << "\n";
    out << "Wallet          : "
        << (r.walletDirectory.empty() ? std::string("none named")
                                      : r.walletDirectory + (r.walletExists ? "" : " (no such folder)"))
        << "\n";
    out << "Home directory  : " << r.homeDirectory << " (" << r.homeKind << ")\n";
    out << "Catalog         : " << r.catalogDirectory << "\n";
    for (const SetupFinding& finding : r.findings)
        out << (finding.problem ? "problem" : "warning") << " [" << finding.subject << "] " << finding.text << "\n";
    out << (r.RunWouldWork() ? "A run would work with this setup.\n" : "A run would fail with this setup.\n");
    return out.str();
}

std::string ClientUnusableText(const SetupReport& r) {
    if (r.driver != "oci" || r.clientError.empty())
        return {};
    return "TAMREL_DRIVER=oci requires the Oracle client, which cannot be used: " + r.clientError +
           " Looked for: " + JoinNames(r.clientSearched) + " (" + r.libraryPathVariable + " " +
           OrNone(r.libraryPath, "unset") + ", ORACLE_HOME " + OrNone(r.oracleHome, "unset") +
           "). A program started from the desktop menu does not read ~/.bashrc: set " + r.libraryPathVariable +
           " (or ORACLE_HOME) and TNS_ADMIN in ~/.config/environment.d/oracle.conf and log in again.";
}

} // namespace tamrel
