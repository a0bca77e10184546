#pragma once
// The names of the files CREATE TABLESPACE makes: the one a statement writes, or one the
// database makes up (Oracle-managed files under DB_CREATE_FILE_DEST, a file in an ASM
// disk group), and the names a database refuses: outside a pluggable database's
// PATH_PREFIX or CREATE_FILE_DEST, or in a disk group it does not have.
#include "db/sandbox/SandboxDatabase.h"

#include <string>
#include <vector>

namespace tamrel::sandbox {

// What one database's file says about where its new files go.
struct FilePlacement {
    std::string dbName;         // DB_NAME, the folder generated names go in
    std::string pdb;            // the PDB's name; empty for a non-CDB or a root
    std::string createFileDest; // DB_CREATE_FILE_DEST now; empty: no Oracle-managed files
    std::string confinedDest;   // a PDB's CREATE_FILE_DEST; empty: not confined
    std::string pathPrefix;     // a PDB's PATH_PREFIX; empty: none
    std::vector<std::string> diskGroups;
};
FilePlacement ReadFilePlacement(CSandboxDatabase& db);

// The name the database records for a new data or temp file of `tablespace`: `requested`
// when the statement names the file (an incomplete ASM name "+DG" gets a generated one),
// else a generated name under DB_CREATE_FILE_DEST. `sequence` makes generated names
// unique. Throws COraError: ORA-02236 without a name where no destination is set,
// ORA-15001 for a disk group the instance lacks, ORA-65315 outside PATH_PREFIX and
// ORA-65250 outside a PDB's CREATE_FILE_DEST.
std::string NewDataFileName(const FilePlacement& placement, const std::string& requested, const std::string& tablespace,
                            bool tempfile, long long sequence);

// A generated name under `dest` (a folder, or "+DG" for a disk group).
std::string GeneratedFileName(const FilePlacement& placement, const std::string& dest, const std::string& tablespace,
                              bool tempfile, long long sequence);

} // namespace tamrel::sandbox
