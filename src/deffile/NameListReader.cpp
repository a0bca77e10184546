#include "deffile/NameListReader.h"

#include "deffile/DefinitionText.h"
#include "deffile/UnscrambledRead.h"

namespace tamrel {

CNameListReader::CNameListReader(std::FILE* file, bool trimLeading) : m_pFile(file), m_bTrimLeading(trimLeading) {}

int CNameListReader::Count() {
    Rewind();
    int count = 0;
    std::string name;
    while (Next(name))
        ++count;
    Rewind();
    return count;
}

void CNameListReader::Rewind() {
    if (m_pFile)
        std::rewind(m_pFile);
}

bool CNameListReader::Next(std::string& name) {
    char line[kLineBufferSize];
    while (ReadUnscrambledLine(line, sizeof line, m_pFile)) {
        name = line;
        TrimTrailingSpace(name);
        if (name.empty())
            continue;
        if (m_bTrimLeading)
            TrimLeadingSpace(name);
        ToUpperAscii(name);
        return true;
    }
    name.clear();
    return false;
}

} // namespace tamrel
