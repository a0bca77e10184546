#pragma once
// Where a database puts the files of a new tablespace, read with queries only: Oracle-
// managed files (DB_CREATE_FILE_DEST), a pluggable database's PATH_PREFIX, the ASM disk
// groups it has; and what follows for a new tablespace: the file it would refuse, and
// the file the wizard proposes.
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

struct DatabaseStorage {
    std::string createFileDest;          // empty: the database does not name files itself
    std::string pathPrefix;              // empty: no PATH_PREFIX
    std::vector<std::string> diskGroups; // upper case
    bool diskGroupsRead = false;         // V$ASM_DISKGROUP could be read

    bool ManagedFiles() const { return !createFileDest.empty(); }
};

// What the connected account can read of it; what it cannot read stays empty, and the
// server then judges the statement itself.
DatabaseStorage ReadDatabaseStorage(COCISession* session);

// Why the database would refuse `datafile` (empty: the name left out) for a new
// tablespace, in one sentence; empty when nothing is known against it.
std::string DatafileRefusal(const DatabaseStorage& storage, const std::string& datafile);

// The data file offered for a new tablespace `name`: none where the database names its
// files, the disk group of an existing file in ASM, else a file named after the
// tablespace in the folder of `existingFile` (a data file of this container), or in the
// PATH_PREFIX when that file lies outside it; empty when nothing is known.
std::string ProposeDatafile(const DatabaseStorage& storage, const std::string& existingFile, const std::string& name);

} // namespace tamrel
