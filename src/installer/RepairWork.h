#pragma once
// What a repair mends, worked out from a verify report and the shipped catalog files of its
// label before anything is sent. The engine's Repair sends exactly this work, so a plan of
// it and the run cannot differ, and nothing outside it is touched.
#include "installer/CatalogVerify.h"

#include <set>
#include <string>
#include <vector>

namespace tamrel {

// One thing a repair mends, as the front ends list it.
struct MendedItem {
    FindingKind kind = FindingKind::MissingObject;
    std::string object; // "SYS.TV_$LOCK", "TAMREL.TAMREL_LOCK_V"
    std::string action; // "view created", "created again (it was invalid)", "SELECT granted to PUBLIC"
};

// A statement on a SYS object, in the order an installation sends them.
struct SysRepairStep {
    std::string listedName; // a missing view: its name in the release's list ("V_$LOCK")
    std::string privilege;  // a missing grant: SELECT or EXECUTE ...
    std::string object;     // ... on this SYS object ("TV_$SQL"; empty: a system privilege) ...
    std::string grantee;    // ... to PUBLIC or the monitoring role
};

// A role, system privilege or quota of the catalog owner, given again.
struct OwnerRepairStep {
    std::string what; // "ROLE", "SYSTEM PRIVILEGE" or "QUOTA"
    std::string name; // the role or privilege; the quota's tablespace
};

struct RepairWork {
    std::string label;
    std::vector<OwnerRepairStep> ownerSteps;
    std::vector<SysRepairStep> sysSteps;
    std::set<std::string> tables;         // catalog tables to create, with their indexes, grants and rows
    std::set<std::string> indexes;        // missing indexes (of existing tables too)
    std::set<std::string> views;          // catalog views to create, or create again when invalid
    std::set<std::string> units;          // PL/SQL files by unit key (UnitKeyOfFile) to create or create again
    std::vector<MendedItem> mended;       // in installation order; the version record last when tables are made
    std::vector<VerifyFinding> leftAlone; // drift and tablespace findings: reported, not touched

    bool Empty() const { return ownerSteps.empty() && sysSteps.empty() && !NeedsOwner(); }
    // Catalog objects are made by their owner, as in an installation.
    bool NeedsOwner() const { return !tables.empty() || !indexes.empty() || !views.empty() || !units.empty(); }
};

// Why a verified catalog cannot be mended in place, so that an installation is needed (its
// version differs from the shipped one, it is not installed, the last installation did not
// finish, nothing could be compared); empty when it can.
std::string RepairRefusal(const VerifyReport& report);

// The work that mends the findings of a report that RepairRefusal accepts. Reads the
// label's file names under Config/ only.
RepairWork PlanRepairWork(const VerifyReport& report);

// A PL/SQL file's unit key: "TAMREL_SNAP_PKG" for a specification, procedure or function,
// "TAMREL_SNAP_PKG.BODY" for a package body (the file name without ".<label>.od", upper case).
std::string UnitKeyOfFile(const std::string& fileName, const std::string& label);

} // namespace tamrel
