#pragma once
// The preflight's judgements, apart from the queries that gather their facts, so each rule
// can be tried on facts made up for it: what an account may do against the installation's
// steps, what a tablespace lacks, and the space estimate of the shipped catalog.
#include "installer/Preflight.h"

#include <set>
#include <string>
#include <vector>

namespace tamrel {

// What the installation's steps need from the connected account.
struct AccountFacts {
    std::string user; // upper case
    int major = 0;
    std::set<std::string> privileges; // SESSION_PRIVS
    bool ownerExists = false;         // user TAMREL
    bool roleExists = false;          // TAMREL_MONITORING_ROLE
    bool newTablespace = false;       // the run creates a tablespace
    bool sysdba = false;              // connected AS SYSDBA: the session is SYS's
    // O7_DICTIONARY_ACCESSIBILITY: whether ANY privileges reach objects in the SYS schema
    // (FALSE by default from 9i; newer releases no longer let them at all).
    bool dictionaryAccessible = true;
};

// The findings of the account against every step the installation takes: none for SYS.
std::vector<PreflightFinding> AccountFindings(const AccountFacts& facts);

// An account that cannot read the DBA_ views fails at the installation's first dictionary
// query; the fix is the release's way to open the dictionary to it. None when `readable`.
std::vector<PreflightFinding> DictionaryAccessFindings(const std::string& user, int major, bool readable);

// One of the two tablespaces as the request names it, with what the dictionary says of it.
struct TablespaceFacts {
    TablespaceChoice choice;       // temporary set for the temporary tablespace
    TablespaceSpace space;         // exists, status, contents, sizes; neededBytes is filled here
    bool refusedByProgram = false; // SYSTEM, RBS, or (default) TEMP: never offered
    bool datafileInUse = false;    // a new tablespace's data file belongs to the database
    std::string datafileRefusal;   // why the database refuses a new tablespace's data file
    bool managedFiles = false;     // the database names new files itself (DB_CREATE_FILE_DEST)
    int major = 0;
    int minor = 0;
    long long segmentBytes = 0; // estimate of the catalog's segments (default tablespace only)
    long long freedBytes = 0;   // TAMREL's segments there that an upgrade drops
    std::string fixDatafile;    // a data file to propose when the tablespace is missing or small
};

std::vector<PreflightFinding> TablespaceFindings(TablespaceFacts& facts);

// One table of the shipped table scripts, with the indexes made for it (CREATE INDEX on it,
// PRIMARY KEY and UNIQUE in its definition).
struct CatalogTableInfo {
    std::string name;  // upper case
    bool kept = false; // an option table, created once and kept by later installations
    int indexes = 0;
};
// The tables of the table scripts (common, then the label's), in script order.
std::vector<CatalogTableInfo> ReadCatalogTables(const std::string& label);
CatalogSegmentCount CountSegments(const std::vector<CatalogTableInfo>& tables);

// The bytes the installation's new segments take: every table that is not kept and its
// indexes, and each kept table that does not exist yet (`existingTables`) with its own,
// one extent of `extentBytes` per segment.
long long EstimateSegmentBytes(const std::vector<CatalogTableInfo>& tables, const std::set<std::string>& existingTables,
                               long long extentBytes);

// "10M" -> 10485760; -1 for a size the forms refuse.
long long ParseTablespaceSize(const std::string& size);

} // namespace tamrel
