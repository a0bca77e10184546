#pragma once
// Reads the first row of a query.
#include <string>
#include <vector>

class COCISession;
class CVarBindList;

class CRowAttribute {
public:
    // True when a row was read. `count` receives the number of rows read (0 or 1),
    // `error` the error text when the query failed.
    bool retrieve(COCISession* session, const std::string& sql, CVarBindList* binds = nullptr, bool reserved = false,
                  int* count = nullptr, std::string* error = nullptr);
    // Column `index` of the row as text; empty when there is no such column.
    std::string getValue(int index) const;
    int columnCount() const { return static_cast<int>(m_values.size()); }

private:
    std::vector<std::string> m_values;
};
