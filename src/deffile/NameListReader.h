#pragma once
// Reads the object names of a name list (mr.od, sysview.<label>.od, SysPackage.<label>.od).
//
// Lines are read through a 256-byte buffer with ReadUnscrambledLine, so a line longer
// than 255 bytes comes as several names. Each line loses its trailing white space; a line
// then empty is skipped. With `trimLeading` (the monitoring-role list) leading white space
// goes too; otherwise it stays part of the name. Names are upper-cased (ASCII).
//
// Typical use in a step:
//   FilePtr file = OpenDefinitionFile(HomePath("./Config/mr.od"));
//   if (!file) { ...show the step's message...; return false; }
//   CNameListReader names(file.get(), true);
//   int count = names.Count();            // counting pass; 0: nothing to do
//   ...set the progress range...
//   std::string name;
//   while (names.Next(name)) { ...; if (m_bAbort) break; }
#include <cstdio>
#include <string>

namespace tamrel {

class CNameListReader {
public:
    static constexpr int kLineBufferSize = 256;

    // `file` stays owned by the caller and must outlive the reader.
    CNameListReader(std::FILE* file, bool trimLeading);

    // Counting pass over the whole file: the number of names Next will yield. Leaves the
    // file rewound to its start.
    int Count();
    // Back to the first name.
    void Rewind();
    // The next name; false at the end of the file.
    bool Next(std::string& name);

private:
    std::FILE* m_pFile;
    bool m_bTrimLeading;
};

} // namespace tamrel
