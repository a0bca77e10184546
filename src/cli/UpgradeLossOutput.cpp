#include "cli/UpgradeLossOutput.h"

#include "cli/RunOutput.h"

#include <algorithm>

namespace tamrel::cli {

std::vector<std::string> UpgradeLossLines(const UpgradeLosses& losses) {
    if (!losses.read)
        return {"warning: the rows an upgrade loses could not be counted" +
                (losses.error.empty() ? std::string() : ": " + losses.error)};
    if (losses.tables.empty())
        return {};
    const std::string dropped = "an upgrade drops and creates again " + std::to_string(losses.tables.size()) +
                                " catalog tables (all but the option tables)";
    if (losses.Rows() == 0 && losses.Unreadable() == 0)
        return {"info: " + dropped + "; none holds rows now"};
    std::vector<std::string> lines = {"warning: " + dropped + "; these rows are lost:"};
    size_t width = 0, digits = 0;
    for (const DroppedTable& table : losses.tables)
        if (table.rows != 0) {
            width = std::max(width, table.name.size());
            digits = std::max(digits, std::to_string(std::max(table.rows, 0LL)).size());
        }
    int empty = 0;
    for (const DroppedTable& table : losses.tables) {
        if (table.rows == 0) {
            ++empty;
            continue;
        }
        std::string line = "  " + table.name + std::string(width - table.name.size() + 2, ' ');
        if (table.rows < 0) {
            line += "rows not counted";
        } else {
            const std::string count = std::to_string(table.rows);
            line += std::string(digits - count.size(), ' ') + count + (table.rows == 1 ? " row" : " rows");
        }
        lines.push_back(line);
    }
    if (empty > 0)
        lines.push_back("  (" + std::to_string(empty) + " more hold no rows)");
    return lines;
}

UpgradeLosses ShowUpgradeLosses(COCISession* session, const std::string& label, CRunOutput& output) {
    UpgradeLosses losses = ReadUpgradeLosses(session, label);
    for (const std::string& line : UpgradeLossLines(losses))
        output.Note(line, /*evenWhenQuiet=*/true);
    return losses;
}

} // namespace tamrel::cli
