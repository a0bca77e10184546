#pragma once
// What each simulated release is: its identity, seed tablespaces, and the SYS
// dictionary objects (dynamic performance views, DBA views, packages) it ships.
#include <string>
#include <vector>

namespace tamrel::sandbox {

struct SeedTablespace {
    const char* name;
    const char* contents; // PERMANENT, TEMPORARY or UNDO
    const char* file;     // file name inside the database's data directory
    bool tempfile;        // listed in DBA_TEMP_FILES instead of DBA_DATA_FILES
    long long bytes;
};

struct ReleaseProfile {
    const char* service; // ORA7, ORA8, ...
    int major;
    int minor;
    int code;                            // 73, 80, 81, 92, 102, 190: compared against "first release" codes
    const char* version;                 // V$INSTANCE.VERSION
    std::vector<std::string> bannerRows; // V$VERSION
    std::string serverText;              // the release description a client is given at connect
    std::vector<SeedTablespace> tablespaces;
    const char* systemDefaultTs; // SYSTEM's default tablespace
    const char* userDefaultTs;   // default tablespace of CREATE USER without one
    const char* userTempTs;      // temporary tablespace of CREATE USER without one
    bool o7Dictionary;           // O7_DICTIONARY_ACCESSIBILITY at creation
    // A container database's pluggable databases, each a service of its own; empty for
    // a non-CDB. The release's own service is then the root.
    std::vector<std::string> pdbs = {};
};

const std::vector<ReleaseProfile>& AllReleases();
const ReleaseProfile* FindRelease(const std::string& service); // case-insensitive
const ReleaseProfile* FindReleaseByCode(int code);
inline constexpr const char* kLocalService = "ORA10G"; // "(LOCAL)", an empty service name

// One service of the sandbox, each a database file of its own: a non-CDB, the root of a
// container database or one of its pluggable databases.
struct ServiceProfile {
    std::string service;
    const ReleaseProfile* release = nullptr;
    int conId = 0;         // 0 a non-CDB, 1 the root, 3 and up a PDB (2 is the seed)
    std::string container; // CDB$ROOT or the PDB's name; empty for a non-CDB
    std::string cdb;       // the root's service; empty for a non-CDB
};
inline constexpr const char* kRootContainer = "CDB$ROOT";
inline constexpr const char* kSeedContainer = "PDB$SEED";
// Every service, a container's root before its PDBs.
std::vector<ServiceProfile> AllServices();
// Case-insensitive; false when no release has that service.
bool FindService(const std::string& service, ServiceProfile& out);

struct SysObject {
    std::string name;
    std::string type;    // VIEW, PACKAGE, TABLE
    std::string synonym; // public synonym, empty when none
};

// Every SYS object of the release with release code `code`.
std::vector<SysObject> SysObjectsOf(int code);

// Privileges of the predefined roles on a release.
std::vector<std::string> ConnectRolePrivileges(int code);
std::vector<std::string> ResourceRolePrivileges(int code);
std::vector<std::string> DbaRolePrivileges(int code);
// Whether `privilege` is a system privilege the release knows.
bool IsSystemPrivilege(const std::string& privilege, int code);
// Whether the initialization parameter is static on the release (changed only in the
// parameter file, for the next start); a release newer than the facts read keeps the
// newest fact's answer.
bool IsStaticParameter(const std::string& name, int code);

} // namespace tamrel::sandbox
