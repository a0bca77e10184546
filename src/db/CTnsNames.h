#pragma once
// Reader of tnsnames.ora: net service names in file order.
#include <string>
#include <vector>

struct CTnsEntry {
    std::string m_strServiceName; // as written in the file
    std::string m_strDescription; // the entry's value text, "(DESCRIPTION = ...)"
    std::string m_strFile;        // the file the entry came from (IFILE includes)
};

class CTnsNames {
public:
    // True when the file was read; entries of malformed parts are skipped.
    bool Read(const std::string& path);

    int m_nCount = 0;
    std::vector<CTnsEntry> m_entries;
    std::string m_strError; // why Read returned false, or the first problem met
};
