#pragma once
// In-process administration of the sandbox: its databases under <home>/Sandbox/,
// statements run as SYS with SYSDBA, resets and fault rules. Used by the command line
// and by anything else that drives the simulated server directly.
#include "db/DbDriver.h"
#include "db/sandbox/Faults.h"
#include "db/sandbox/SandboxDatabase.h"
#include "db/sandbox/SandboxSeeder.h"
#include "db/sandbox/StatementJournal.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tamrel::sandbox {

std::filesystem::path SandboxDirectory();
std::filesystem::path TnsNamesPath();

struct InitOptions {
    std::string sysPassword = kDefaultSysPassword;
    std::string systemPassword = kDefaultSystemPassword;
};

// Creates the directory, each missing database and tnsnames.ora. `created` receives
// the services made now.
bool InitSandbox(const InitOptions& options, std::vector<std::string>* created, std::string* error);
// InitSandbox with the default passwords when anything is missing.
bool EnsureSandbox(std::string* error);

struct DatabaseInfo {
    std::string service;
    std::string release; // "10.2.0.1.0"
    std::string banner;  // the first V$VERSION row
    std::filesystem::path file;
    std::string container; // CDB$ROOT or the PDB's name; empty for a non-CDB
};
std::vector<DatabaseInfo> ListDatabases();

// The database of a service name; an empty name is the local default (ORA10G).
// Null with ORA-12154's text when the service is unknown, and with ORA-01034's when its
// file cannot be used (damaged, or not a regular file), naming the file and the way to
// recover. `oraCode` receives the number.
std::shared_ptr<CSandboxDatabase> OpenDatabase(const std::string& service, std::string* error, int* oraCode = nullptr);
// Puts a database back to its seed. A damaged file is moved aside first (kept, renamed
// NAME.db.damaged-YYYYmmddTHHMMSS, path in `movedAside`) and a new database seeded.
bool ResetDatabase(const std::string& service, const InitOptions& options, std::string* error,
                   std::filesystem::path* movedAside = nullptr);
// A PDB's open mode as its root records it (READ WRITE, READ ONLY or MOUNTED).
std::string PdbOpenMode(const CSandboxDatabase& pdb);

struct SqlResult {
    int status = 0; // 0, 1 (success with information) or -1
    tamrel::db::DbError error;
    std::vector<std::string> columns;
    std::vector<tamrel::db::Row> rows;
};
// Runs one statement as SYS connected with SYSDBA (no password: the caller owns the files).
SqlResult RunAsSysdba(const std::string& service, const std::string& sql);

bool AddFaultRule(const std::string& service, const FaultRule& rule, std::string* error);
bool ListFaultRules(const std::string& service, std::vector<FaultRule>& rules, std::string* error);
bool ClearFaultRules(const std::string& service, std::string* error);
// Ends every session open on the database now, in this process or another one: each
// answers its next call with ORA-00028, then ORA-01012.
bool KillSessions(const std::string& service, std::string* error);
// Shuts the instance down and starts it again: its sessions end as with KillSessions, and
// parameter values written to the server parameter file (SCOPE = SPFILE) take effect.
bool RestartDatabase(const std::string& service, std::string* error);

// The statement journal of a database (off by default; a reset turns it off and empties
// it). Sessions of other programs see a change of the switch at their next logon.
bool SetJournal(const std::string& service, bool on, std::string* error);
bool ReadJournal(const std::string& service, std::vector<JournalEntry>& entries, std::string* error);
bool ClearJournal(const std::string& service, std::string* error);

// A new, unconnected session of the sandbox server (the driver's sessions are these).
std::unique_ptr<tamrel::db::ISession> NewSandboxSession();

} // namespace tamrel::sandbox
