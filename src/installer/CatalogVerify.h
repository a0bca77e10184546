#pragma once
// The database against the catalog the program ships for its release label: the version
// row, every catalog object present and VALID, the SYS views with their grants, the
// owner's tablespaces and objects the catalog does not make (drift). Only queries.
// Built on ReadCatalogState (what `info` shows); used by `verify`, `status`, the
// --if-needed runs and the list window's Verify command.
#include <atomic>
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

class CShippedNamesCache;

// Ordered from best to worst where a report's findings name several states: the worst wins.
enum class CatalogHealth { Current, Outdated, InvalidObjects, Incomplete, NotInstalled, Unreachable };

enum class FindingKind {
    NotInstalled,   // no catalog owner
    VersionRow,     // missing or different from the shipped version
    Unfinished,     // the last installation stopped before its version step
    MissingObject,  // a table, index, view or PL/SQL unit of the catalog is absent
    InvalidObject,  // present but INVALID (one finding per DBA_ERRORS line)
    MissingSysView, // a SYS.T... view of the release's list is absent
    MissingGrant,   // a SYS view's grant to PUBLIC or to the monitoring role is absent
    OwnerPrivilege, // a role, system privilege or quota the installation gives TAMREL is absent
    Tablespace,     // the owner's default or temporary tablespace differs from the list entry
    Drift,          // an object in the TAMREL schema that the catalog does not make
    CatalogFiles,   // Config/ has nothing for the label, so nothing could be compared
    Connection      // the database could not be reached or read
};

struct VerifyFinding {
    FindingKind kind = FindingKind::Connection;
    std::string object; // "TAMREL.NAME", "SYS.TV_$SESSION", a tablespace name; may be empty
    std::string text;   // one line saying what is wrong
    // Read by a repair, which never takes them out of the text: an invalid unit's
    // DBA_OBJECTS type ("PACKAGE BODY"); a missing grant's privilege and grantee; for the
    // owner, "ROLE", "SYSTEM PRIVILEGE" or "QUOTA" with the role or privilege (the quota's
    // tablespace is the object).
    std::string objectType;
    std::string privilege;
    std::string grantee;
};

struct VerifyRequest {
    // The owner's tablespaces the list file stores for the service; empty: not compared.
    std::string defaultTablespace;
    std::string temporaryTablespace;
    // A run over many databases reads the shipped catalog once per label through it.
    CShippedNamesCache* shippedNames = nullptr;
};

struct VerifyReport {
    std::string service;
    std::string release;   // the server's major.minor ("10.2"); empty when unreachable
    std::string label;     // the catalog label ("10g")
    std::string container; // "non-CDB", "CDB root (CDB$ROOT)" or the PDB's name
    std::string catalogVersion;
    std::string shippedVersion;
    CatalogHealth health = CatalogHealth::Unreachable;
    std::vector<VerifyFinding> findings;
    std::string reason; // the first finding's text (or why it was unreachable); empty when current
};

// The version row an installation writes ("3.1.5.11").
std::string ShippedCatalogVersion();

// Compares the database of a connected DBA session with the shipped catalog. Fills the
// report's release, label, container and findings, and its health. False (after the
// query's error was shown) when the dictionary could not be read; the report then says
// Unreachable with the reason.
bool VerifyCatalog(COCISession* session, const VerifyRequest& request, VerifyReport& report);

// "current", "outdated", "invalid objects", "incomplete", "not installed", "unreachable".
std::string HealthWord(CatalogHealth health);
// The list window's result text: "Current 3.1.5.11", "Outdated", "Incomplete",
// "Invalid objects", "Not installed", "Unreachable".
std::string VerifyStateText(const VerifyReport& report);
// "missing object", "drift", ... for output of findings.
std::string FindingKindWord(FindingKind kind);

// Verifies one stored entry of the list file: reads the entry, connects with its stored
// account through the engine's ConnectDba (messages are kept as the report's reason, no
// box is shown), verifies against the entry's tablespaces and wipes the password. False
// when the entry was not found or the database could not be reached or read (health
// Unreachable). `abort` set before the connection gives Unreachable "not started".
bool VerifyStoredEntry(const std::string& service, VerifyReport& report, const std::atomic<bool>* abort = nullptr,
                       CShippedNamesCache* shippedNames = nullptr);

} // namespace tamrel
