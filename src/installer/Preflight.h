#pragma once
// What would stop or harm an installation in one database, found with queries only: the
// release, a container's root, what the connected account may do, the tablespaces and their
// free space, and an existing catalog with the rows an upgrade drops. Every finding is
// collected at once; nothing is changed.
#include "installer/CatalogState.h"
#include "installer/ConnectionCheck.h"
#include "installer/TablespacePlanner.h"
#include "installer/UpgradeLoss.h"

#include <string>
#include <vector>

class COCISession;

namespace tamrel {

enum class FindingSeverity { Problem, Warning, Info };

struct PreflightFinding {
    FindingSeverity severity = FindingSeverity::Info;
    // A short stable id: "release", "container-root", "privilege", "monitoring-role",
    // "container-mounted", "sys-schema", "tablespace-missing", "tablespace-offline", "tablespace-kind", "space",
    // "datafile-in-use", "catalog-invalid", "catalog-incomplete", "upgrade-drops-rows", "dictionary".
    std::string code;
    std::string text;
    std::string fixSql; // statements to run as SYS, ";"-terminated lines; empty when none fixes it
};

// The tablespaces the installation would use, as the engine takes them: an existing one by
// name, or a new one with its data file and size. An empty name is not checked.
struct PreflightRequest {
    TablespaceChoice defaultChoice;
    TablespaceChoice temporaryChoice; // `temporary` is set by RunPreflight
};

struct TablespaceSpace {
    std::string name;
    bool exists = false;
    bool isNew = false;          // to be created by the installation
    bool temporary = false;      // checked as the temporary tablespace of TAMREL
    std::string status;          // ONLINE, OFFLINE, READ ONLY; empty when it does not exist
    std::string contents;        // PERMANENT, TEMPORARY, UNDO
    long long sizeBytes = -1;    // the data or temp files' size; -1 unknown
    long long freeBytes = -1;    // DBA_FREE_SPACE's sum (a new one: its size); -1 unknown
    long long largestFree = -1;  // the largest free chunk; -1 unknown
    long long initialExtent = 0; // DBA_TABLESPACES.INITIAL_EXTENT (or MIN_EXTLEN, the larger)
    long long neededBytes = 0;   // the catalog's estimate (default tablespace only)
};

// The shipped catalog's segments for a release label: tables (kept option tables apart) and
// indexes, including those of PRIMARY KEY and UNIQUE constraints.
struct CatalogSegmentCount {
    int tables = 0;
    int keptTables = 0;
    int indexes = 0;
};

struct PreflightReport {
    std::string serverVersion; // the banner text
    int major = 0;
    int minor = 0;
    std::string label; // "7", "8", "8i", "9i", "10g"
    ContainerInfo container;
    std::string user;
    bool sysdba = false;
    std::vector<std::string> sessionPrivileges;
    std::vector<std::string> sessionRoles;
    std::vector<PreflightFinding> findings;
    bool catalogRead = false;
    std::string catalogError; // why the catalog could not be read
    CatalogState catalog;
    std::vector<DroppedTable> droppedTables;
    std::vector<TablespaceSpace> tablespaces;
    CatalogSegmentCount segments;
    std::string estimateText; // how the space estimate was made

    bool HasProblems() const;
};

// Runs every check on a connected DBA session (connected with the container refusal off,
// as `info` does). False only when the session could not be read at all (no release). A
// dictionary view the account cannot read becomes a finding; the shared readers of the
// container and the catalog state show their own errors. Sends queries only.
bool RunPreflight(COCISession* session, const PreflightRequest& request, PreflightReport& report);

// Free bytes of a permanent tablespace (DBA_FREE_SPACE), or the size of a temporary one's
// temp files; false with `error` set when the dictionary could not be read.
bool TablespaceFreeSpace(COCISession* session, const std::string& name, long long& freeBytes, std::string* error);

// The shipped catalog's segment count for `label`, from the table scripts under Config/.
CatalogSegmentCount CountCatalogSegments(const std::string& label);

// The SQL an administrator would run as SYS for the findings that have one, with a header
// naming the database; empty when nothing can be fixed by a statement.
std::string FixScriptText(const PreflightReport& report, const std::string& service);

// "problem", "warning" or "info".
const char* SeverityName(FindingSeverity severity);
// "512 KB", "5.1 MB", "2.0 GB".
std::string FormatBytes(long long bytes);

} // namespace tamrel
