#pragma once
// One output column of a fetched row; each element links to the next column's.
#include <optional>
#include <string>

class COCIDefineList {
public:
    // The column's value in the current row as text (empty for NULL).
    std::string toString(void* reserved1 = nullptr, void* reserved2 = nullptr) const;
    bool isNull() const { return !m_value.has_value(); }
    const std::string& name() const { return m_strName; }

    COCIDefineList* m_pNext = nullptr;

private:
    friend class COCIStmt;
    std::string m_strName;
    std::optional<std::string> m_value;
};
