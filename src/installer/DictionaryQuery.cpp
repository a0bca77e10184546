#include "installer/DictionaryQuery.h"

#include "db/COCIStmt.h"
#include "installer/InstallerMessages.h"

namespace tamrel {

bool RunDictionaryQuery(COCISession* session, const std::string& sql, const std::function<bool(const QueryRow&)>& onRow,
                        const char* placeholder, const std::string& value) {
    COCIStmt stmt;
    auto failed = [&stmt] {
        installer::ShowPlain(stmt.getLastError(1));
        stmt.shutDown();
        return false;
    };
    if (stmt.startUp(session, false) != 0 || stmt.prepare(sql) != 0)
        return failed();
    if (placeholder && stmt.bind(nullptr, placeholder, value.data(), static_cast<int>(value.size()), 1, nullptr,
                                 nullptr, nullptr, 0) != 0)
        return failed();
    if (stmt.execute(0, 0, nullptr, nullptr, 0) != 0 || stmt.autoDefine() != 0)
        return failed();
    for (;;) {
        int status = stmt.fetch(1);
        if (status == 100)
            break;
        if (status != 0)
            return failed();
        QueryRow row;
        for (COCIDefineList* column = stmt.getDefineList(); column; column = column->m_pNext)
            row.push_back(column->toString(nullptr, nullptr));
        if (!onRow(row))
            break;
    }
    stmt.shutDown();
    return true;
}

std::string QueryFirstValue(COCISession* session, const std::string& sql, const char* placeholder,
                            const std::string& value) {
    std::string first;
    RunDictionaryQuery(
        session, sql,
        [&first](const QueryRow& row) {
            if (!row.empty())
                first = row[0];
            return false;
        },
        placeholder, value);
    return first;
}

} // namespace tamrel
