#include "installer/UpgradeLoss.h"

#include "common/MessageService.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogState.h"
#include "installer/DictionaryQuery.h"
#include "installer/PreflightRules.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdlib>

namespace tamrel {

long long UpgradeLoss::TotalRows() const {
    long long total = 0;
    for (const DroppedTable& table : tables)
        total += std::max(table.rows, 0LL);
    return total;
}

std::vector<DroppedTable> UpgradeLoss::TablesWithRows() const {
    std::vector<DroppedTable> withRows;
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(withRows),
                 [](const DroppedTable& table) { return table.rows > 0; });
    return withRows;
}

UpgradeLoss CountUpgradeLoss(COCISession* session, const std::vector<CatalogTableInfo>& tables,
                             const CatalogState& state) {
    UpgradeLoss loss;
    if (!state.ownerExists)
        return loss;
    for (const CatalogTableInfo& table : tables) {
        // Option tables survive an upgrade; a table that is missing has nothing to lose.
        if (table.kept || std::find(state.missing.begin(), state.missing.end(), table.name) != state.missing.end())
            continue;
        DroppedTable dropped{table.name, -1};
        std::string error;
        RunQuietQuery(
            session, "SELECT count(*) FROM TAMREL." + table.name,
            [&dropped](const QueryRow& row) {
                dropped.rows = row.empty() ? 0 : std::atoll(row[0].c_str());
                return false;
            },
            error);
        loss.tables.push_back(dropped);
    }
    return loss;
}

bool ReadUpgradeLoss(COCISession* session, UpgradeLoss& loss, std::string* error) {
    loss = {};
    if (!session || session->m_nMajorVersion < 7) {
        if (error)
            *error = "no session to a supported release";
        return false;
    }
    const std::string label = CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, "");
    CatalogState state;
    bool read = false;
    {
        // A catalog that cannot be read is reported to the caller, not shown.
        CKeptMessages kept;
        CScopedThreadMessageService quiet(&kept);
        read = ReadCatalogState(session, label, state);
        if (!read && error)
            *error = kept.First();
    }
    if (!read)
        return false;
    loss = CountUpgradeLoss(session, ReadCatalogTables(label), state);
    return true;
}

std::string UpgradeLossText(const UpgradeLoss& loss) {
    if (loss.tables.empty())
        return {};
    std::string lines;
    for (const DroppedTable& table : loss.tables) {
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
