#include "installer/UpgradeLosses.h"

#include "common/MessageService.h"
#include "installer/DictionaryQuery.h"
#include "installer/PreflightRules.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdlib>

namespace tamrel {

long long UpgradeLosses::Rows() const {
    long long rows = 0;
    for (const DroppedTable& table : tables)
        rows += std::max(table.rows, 0LL);
    return rows;
}

int UpgradeLosses::Unreadable() const {
    return static_cast<int>(
        std::count_if(tables.begin(), tables.end(), [](const DroppedTable& t) { return t.rows < 0; }));
}

std::vector<DroppedTable> CountDroppedTables(COCISession* session, const std::vector<CatalogTableInfo>& tables,
                                             const CatalogState& state) {
    std::vector<DroppedTable> dropped;
    for (const auto& table : tables) {
        if (table.kept || std::find(state.missing.begin(), state.missing.end(), table.name) != state.missing.end())
            continue;
        DroppedTable counted{table.name, -1};
        std::string error;
        RunQuietQuery(
            session, "SELECT count(*) FROM TAMREL." + table.name,
            [&counted](const QueryRow& row) {
                counted.rows = row.empty() ? -1 : std::atoll(row[0].c_str());
                return false;
            },
            error);
        dropped.push_back(counted);
    }
    return dropped;
}

UpgradeLosses ReadUpgradeLosses(COCISession* session, const std::string& label) {
    UpgradeLosses losses;
    CatalogState state;
    {
        // A failed read is kept in the result, not shown on top of the question it precedes.
        CKeptMessages kept;
        CScopedThreadMessageService quiet(&kept);
        losses.read = ReadCatalogState(session, label, state);
        losses.error = kept.First();
    }
    if (losses.read && state.ownerExists)
        losses.tables = CountDroppedTables(session, ReadCatalogTables(label), state);
    return losses;
}

std::string UpgradeLossText(const UpgradeLosses& losses) {
    if (losses.tables.empty())
        return {};
    std::string lines;
    for (const DroppedTable& table : losses.tables) {
        if (table.rows > 0)
            lines += "\n  " + FormatStr(str::kUpgradeLostTableRows, {table.name, std::to_string(table.rows)});
        else if (table.rows < 0)
            lines += "\n  " + FormatStr(str::kUpgradeRowsUncounted, {table.name});
    }
    if (lines.empty())
        return LoadStr(str::kUpgradeLosesNoRows);
    return LoadStr(str::kUpgradeLosesRows) + lines;
}

} // namespace tamrel
