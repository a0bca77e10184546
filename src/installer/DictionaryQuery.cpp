#include "installer/DictionaryQuery.h"

#include "db/COCIStmt.h"
#include "installer/InstallerMessages.h"

namespace tamrel {

bool RunQuietQuery(COCISession* session, const std::string& sql, const std::function<bool(const QueryRow&)>& onRow,
                   std::string& error, const char* placeholder, const std::string& value) {
    COCIStmt stmt;
    auto failed = [&] {
        error = stmt.getLastError(1);
        stmt.shutDown();
        return false;
    };
    if (!db::IsOk(stmt.startUp(session, false)) || !db::IsOk(stmt.prepare(sql)))
        return failed();
    if (placeholder && !db::IsOk(stmt.bind(nullptr, placeholder, value.data(), static_cast<int>(value.size()), 1,
                                           nullptr, nullptr, nullptr, 0)))
        return failed();
    if (!db::IsOk(stmt.execute(0, 0, nullptr, nullptr, 0)) || !db::IsOk(stmt.autoDefine()))
        return failed();
    for (;;) {
        int status = stmt.fetch(1);
        if (status == db::kStatusNoData)
            break;
        if (!db::IsOk(status))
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

bool RunDictionaryQuery(COCISession* session, const std::string& sql, const std::function<bool(const QueryRow&)>& onRow,
                        const char* placeholder, const std::string& value) {
    std::string error;
    if (RunQuietQuery(session, sql, onRow, error, placeholder, value))
        return true;
    installer::ShowPlain(error);
    return false;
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
