#include "db/CRowAttribute.h"

#include "db/COCIStmt.h"

bool CRowAttribute::retrieve(COCISession* session, const std::string& sql, CVarBindList*, bool, int* count,
                             std::string* error) {
    m_values.clear();
    if (count)
        *count = 0;
    if (error)
        error->clear();
    COCIStmt stmt;
    auto failed = [&] {
        if (error)
            *error = stmt.getLastError(1);
        stmt.shutDown();
        return false;
    };
    if (stmt.startUp(session, false) != 0)
        return failed();
    if (stmt.prepare(sql) != 0)
        return failed();
    if (stmt.execute(0, 0, nullptr, nullptr, 0) != 0)
        return failed();
    if (stmt.autoDefine() != 0)
        return failed();
    int status = stmt.fetch(1);
    if (status == tamrel::db::kStatusNoData) {
        stmt.shutDown();
        return false;
    }
    if (status != 0)
        return failed();
    for (COCIDefineList* column = stmt.getDefineList(); column; column = column->m_pNext)
        m_values.push_back(column->toString(nullptr, nullptr));
    if (count)
        *count = 1;
    stmt.shutDown();
    return true;
}

std::string CRowAttribute::getValue(int index) const {
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        return {};
    return m_values[static_cast<size_t>(index)];
}
