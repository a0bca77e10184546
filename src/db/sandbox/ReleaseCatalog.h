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
};

const std::vector<ReleaseProfile>& AllReleases();
const ReleaseProfile* FindRelease(const std::string& service); // case-insensitive
const ReleaseProfile* FindReleaseByCode(int code);
inline constexpr const char* kLocalService = "ORA10G"; // "(LOCAL)", an empty service name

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

} // namespace tamrel::sandbox
