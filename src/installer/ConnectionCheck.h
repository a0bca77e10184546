#pragma once
// What the wizard's connection and DBMS information pages, the batch run and the command
// line decide about a freshly connected DBA session. UI-free: messages go through the
// message service.
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

// Connect mode for OpenSession from a stored or selected authentication mode: 1 (SYSDBA)
// gives SYSDBA, every other value (SYSOPER, none) an ordinary connection.
int ConnectModeFromAuthMode(int authMode);
// False, after "Oracle version is too low." (stop icon), for a server below release 7.
bool CheckServerRelease(const COCISession& session);
// Reads the catalog version stored in TAMREL.TAMREL_CATALOG_VERSION; false when no row can
// be read (no message: a missing table only means an older catalog).
bool InstalledCatalogVersion(COCISession* session, std::string& version);
// The upgrade question for a database whose catalog owner exists, with the version when
// a version row was read.
std::string UpgradeQuestionText(bool versionRead, const std::string& version);
// Reads the version and asks (Yes/No, question icon, No the default); true for Yes. Below
// the question stand the catalog tables an upgrade empties, with their rows.
bool AskUpgrade(COCISession* session);

// Where a session is connected in a multitenant (container) database, release 12 on.
enum class ContainerKind { NonCdb, Root, Pdb };
struct ContainerInfo {
    ContainerKind kind = ContainerKind::NonCdb;
    std::string name;                  // CON_NAME: CDB$ROOT or the PDB's name; empty for a non-CDB
    std::vector<std::string> openPdbs; // the root's PDBs that are open (from V$PDBS), seed excluded
    bool mounted = false;              // a PDB that is mounted but not open: only its fixed views answer
};
// Fills `info`; a release below 12 is a non-CDB without asking the server. False (after the
// statement's error was shown) when the container could not be read.
bool DescribeContainer(COCISession* session, ContainerInfo& info);
// The refusal for a container's root, where local users and roles cannot be made, or for a
// PDB that is mounted but not open.
std::string ContainerRootRefusalText(const ContainerInfo& info);
// False, after the refusal (stop icon), when `info` is a container's root; the caller then
// changes nothing on that database.
bool CheckNotContainerRoot(const COCISession& session, const ContainerInfo& info);
// DescribeContainer and the check above; false as well when the container could not be read.
bool CheckNotContainerRoot(COCISession* session);
// "non-CDB", "CDB root (CDB$ROOT)" or the PDB's name, for the DBMS information.
std::string ContainerText(const ContainerInfo& info);

// The DBMS information: host name (release 8 on; empty for 7), instance or database name,
// and the whole text the information page shows, lines separated by "\n" (with the
// container from release 12 on).
std::string QueryHostName(COCISession* session);
std::string QueryDatabaseName(COCISession* session);
std::string DbmsInfoText(COCISession* session);

} // namespace tamrel
