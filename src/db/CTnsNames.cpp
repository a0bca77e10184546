// Placeholder until the tnsnames.ora reader lands.
#include "db/CTnsNames.h"

bool CTnsNames::Read(const std::string& path) {
    m_nCount = 0;
    m_entries.clear();
    m_strError = "cannot read " + path;
    return false;
}
