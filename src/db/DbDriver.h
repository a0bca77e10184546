#pragma once
// The driver interface behind the wrapper classes. A driver is chosen once per
// process (DriverRegistry.cpp): the built-in sandbox server, or the Oracle client.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrel::db {

// Status values shared with the Oracle Call Interface.
inline constexpr int kStatusSuccess = 0;
inline constexpr int kStatusSuccessWithInfo = 1;
inline constexpr int kStatusNoData = 100;
inline constexpr int kStatusError = -1;

// A call that must succeed outright: a fetch, a connect, a statement whose warning matters.
inline constexpr bool IsOk(int status) {
    return status == kStatusSuccess;
}
// A statement that did its work, perhaps with a warning (PL/SQL created with compilation errors).
inline constexpr bool IsOkOrInfo(int status) {
    return status == kStatusSuccess || status == kStatusSuccessWithInfo;
}

// Connect modes (the Oracle Call Interface's session modes).
inline constexpr int kModeDefault = 0;
inline constexpr int kModeSysdba = 2;
inline constexpr int kModeSysoper = 4;

struct DbError {
    int code = 0;     // ORA number, 0 when none
    std::string text; // full text, for example "ORA-00942: table or view does not exist"
};

struct ConnectParams {
    std::string serviceName; // empty: the local default database
    std::string user;
    std::string password;
    int mode = kModeDefault;
    // External authentication (/@SERVICE): the client's wallet names the account and holds
    // its password; user and password are not sent.
    bool external = false;
};

// The user name of an external logon in the list file and on the command line.
inline constexpr const char* kExternalUser = "/";

struct ServerVersion {
    int major = 0;
    int minor = 0;
    std::string text; // release description, may span several lines
};

using Row = std::vector<std::optional<std::string>>; // nullopt is SQL NULL

class IStatement {
public:
    virtual ~IStatement() = default;
    // Runs one statement without binds; returns a status.
    virtual int ExecuteDirect(const std::string& sql) = 0;
    virtual int Prepare(const std::string& sql) = 0;
    // Binds a character value to a placeholder such as ":ts" (the name includes the colon).
    virtual int BindText(const std::string& placeholder, const std::string& value) = 0;
    virtual int Execute() = 0;
    // Names of the output columns of the executed query.
    virtual int Describe(std::vector<std::string>& columns) = 0;
    // kStatusSuccess with the next row, kStatusNoData past the end, else an error status.
    virtual int Fetch(Row& row) = 0;
    virtual const DbError& LastError() const = 0;
};

class ISession {
public:
    virtual ~ISession() = default;
    virtual int Connect(const ConnectParams& params) = 0; // 0 connected
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    virtual int Execute(const std::string& sql) = 0;
    virtual int Commit() = 0;
    virtual std::unique_ptr<IStatement> CreateStatement() = 0;
    virtual ServerVersion Version() const = 0;
    virtual std::string User() const = 0;
    virtual bool ObjectExists(const std::string& owner, const std::string& name) = 0;
    virtual const DbError& LastError() const = 0;
};

class IDriver {
public:
    virtual ~IDriver() = default;
    virtual const char* Name() const = 0; // "sandbox" or "oci"
    virtual std::unique_ptr<ISession> CreateSession() = 0;
    // Path of the tnsnames.ora this driver's clients read; empty when there is none.
    virtual std::string TnsNamesFile() = 0;
    // The Oracle client's version and the library file loaded; empty for the sandbox.
    virtual std::string ClientVersion() const { return {}; }
    virtual std::string LibraryPath() const { return {}; }
    // Why the client library cannot be used; empty when it loaded (or for the sandbox).
    virtual std::string LoadError() const { return {}; }
    // Why sessions cannot connect although the library loaded (its environment failed).
    virtual std::string EnvironmentError() const { return {}; }
    // The library names and paths the client is looked for under, in order.
    virtual std::vector<std::string> LibraryCandidates() const { return {}; }
    // The tnsnames.ora TnsNamesFile would give, found without creating anything (the
    // sandbox makes its databases and their file on first use); empty when there is none.
    virtual std::string TnsNamesLocation() const { return {}; }
};

// TAMREL_DRIVER, letter case ignored; unset or empty is Default.
enum class DriverSetting { Default, Oci, Sandbox, Unknown };
DriverSetting ReadDriverSetting();
// The usage error for an unknown TAMREL_DRIVER, empty otherwise. Every program checks
// it before anything else: a misspelt driver must never fall back to the sandbox.
std::string DriverSettingError();

// The driver of this process, chosen at the first call: TAMREL_DRIVER=oci|sandbox,
// otherwise oci when the Oracle client library loads, else sandbox.
IDriver& ActiveDriver();
bool IsSandboxActive();
// True when the sandbox runs only because TAMREL_DRIVER is unset and the client could
// not be loaded: the user did not ask for simulated databases.
bool IsSandboxByDefault();
// One line for that case: why the client was not used (the library names tried,
// LD_LIBRARY_PATH, ORACLE_HOME) and how to choose; empty in every other case.
std::string SandboxByDefaultNotice();

// Driver factories, one per driver folder.
std::unique_ptr<IDriver> CreateSandboxDriver();
// Returns a driver even when the client library cannot be loaded; its sessions then
// fail to connect with a clear error. `loaded` tells whether the library loaded.
std::unique_ptr<IDriver> CreateOciDriver(bool* loaded);

} // namespace tamrel::db
