#pragma once
// What an upgrade loses: it drops and creates again every catalog table but the option
// tables, so the rows those tables hold now are gone afterwards. Read with queries only,
// for `check` and for the front ends to say before they ask whether to upgrade.
#include "installer/CatalogState.h"

#include <string>
#include <vector>

class COCISession;

namespace tamrel {

struct CatalogTableInfo;

// A catalog table an upgrade drops and creates again, with its rows now (-1: unreadable).
struct DroppedTable {
    std::string name;
    long long rows = -1;
};

struct UpgradeLosses {
    bool read = false; // false: the catalog could not be read (`error` says why)
    std::string error;
    std::vector<DroppedTable> tables; // the dropped tables the database holds now, script order

    long long Rows() const; // the rows counted in them
    int Unreadable() const; // tables whose rows could not be counted
};

// The tables of `tables` an upgrade drops that `state` does not miss, each with its rows.
std::vector<DroppedTable> CountDroppedTables(COCISession* session, const std::vector<CatalogTableInfo>& tables,
                                             const CatalogState& state);

// The losses of an upgrade of the catalog on a DBA session, for the release `label`. Shows no
// message: a failed read is kept in the result. No tables when TAMREL does not exist.
UpgradeLosses ReadUpgradeLosses(COCISession* session, const std::string& label);

// For people, in the user's language: the tables that lose rows with their counts, one line
// each ("  NAME: 12 rows"), under a sentence saying why; or that none holds rows. Empty when
// an upgrade drops no table.
std::string UpgradeLossText(const UpgradeLosses& losses);

} // namespace tamrel
