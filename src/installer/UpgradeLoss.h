#pragma once
// The rows an upgrade loses: the table scripts drop and create again every catalog table
// but the option tables, so what those tables hold now is gone afterwards. Only queries.
// Read by check's finding, the wizard's upgrade question and the command line's prompt.
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

struct CatalogState;
struct CatalogTableInfo;

// A catalog table an upgrade drops and creates again, with its rows now (-1: unreadable).
struct DroppedTable {
    std::string name;
    long long rows = -1;
};

struct UpgradeLoss {
    // Every table of the catalog TAMREL owns that an upgrade drops, in script order.
    std::vector<DroppedTable> tables;

    long long TotalRows() const; // an unreadable table counts as none
    std::vector<DroppedTable> TablesWithRows() const;
};

// The tables of `tables` (the shipped scripts, ReadCatalogTables) that `state` found in the
// database and an upgrade drops, each counted on `session`. Empty without a catalog owner.
UpgradeLoss CountUpgradeLoss(COCISession* session, const std::vector<CatalogTableInfo>& tables,
                             const CatalogState& state);

// The same on a connected DBA session alone: the release label, the shipped tables and the
// catalog state are read first. False, with `error` when given, when the catalog could not
// be read; no message is shown.
bool ReadUpgradeLoss(COCISession* session, UpgradeLoss& loss, std::string* error = nullptr);

// For people, in the user's language: the tables that lose rows with their counts, one
// line each ("  NAME: 12 rows"), under a sentence saying why; or that none holds rows.
// Empty when an upgrade drops no table.
std::string UpgradeLossText(const UpgradeLoss& loss);

} // namespace tamrel
