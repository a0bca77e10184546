#pragma once
// What a run of either program would use to reach its databases: the driver and why, the
// Oracle client library and its version, ORACLE_HOME, TNS_ADMIN, the tnsnames.ora and
// sqlnet.ora the client reads, the wallet folder sqlnet.ora names, the home directory,
// and what of these is missing. Built once here; each front end shows it its own way.
#include <string>
#include <vector>

namespace tamrel {

struct SetupFinding {
    bool problem = false; // a run would fail; otherwise a warning
    std::string subject;  // "client", "TNS_ADMIN", "tnsnames.ora", ...
    std::string text;
};

struct SetupReport {
    std::string driver;        // "oci" or "sandbox": what a run would use
    std::string driverReason;  // why that one
    std::string driverSetting; // TAMREL_DRIVER as set; empty when unset
    bool sandboxByDefault = false;

    bool clientLoaded = false;
    std::string clientLibrary; // the file loaded
    std::string clientVersion;
    std::string clientError; // why it cannot be used (not found, too old, no environment)
    std::vector<std::string> clientSearched;
    std::string libraryPath; // LD_LIBRARY_PATH (PATH on Windows) as set
    std::string libraryPathVariable;

    std::string oracleHome;
    bool oracleHomeExists = false;
    std::string tnsAdmin;
    bool tnsAdminExists = false;

    std::string tnsnamesFile; // the file a run reads; empty when none
    std::string sqlnetFile;   // the client's sqlnet.ora; empty when none
    std::string walletDirectory;
    bool walletExists = false;

    std::string homeDirectory;
    std::string homeKind;
    std::string catalogDirectory;

    std::vector<SetupFinding> findings;

    // True when nothing stops a run: the driver it would use can connect.
    bool RunWouldWork() const;
};

SetupReport ReadSetupReport();

// The report for people, one fact a line, the findings last.
std::string SetupReportText(const SetupReport& report);

// When the Oracle client was asked for and cannot be used: which library, where it was
// looked for and how to make it known; empty otherwise.
std::string ClientUnusableText(const SetupReport& report);

} // namespace tamrel
