#pragma once
// What the wizard's connection and DBMS information pages, the batch run and the command
// line decide about a freshly connected DBA session. UI-free: messages go through the
// message service.
#include <string>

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
// Reads the version and asks (Yes/No, question icon, No the default); true for Yes.
bool AskUpgrade(COCISession* session);

// The DBMS information: host name (release 8 on; empty for 7), instance or database name,
// and the whole text the information page shows, lines separated by "\n".
std::string QueryHostName(COCISession* session);
std::string QueryDatabaseName(COCISession* session);
std::string DbmsInfoText(COCISession* session);

} // namespace tamrel
