#pragma once
// How each simulated database keeps its files, as modern servers do: in a folder of its
// own, as Oracle-managed files under DB_CREATE_FILE_DEST, confined to a pluggable
// database's PATH_PREFIX, or in ASM disk groups. The seed writes it into the database's
// file; CREATE TABLESPACE then follows what the file says.
#include "db/sandbox/ReleaseCatalog.h"

#include <string>
#include <vector>

namespace tamrel::sandbox {

struct StorageProfile {
    std::string dataDir;        // the seeded files' folder, ending in its separator
    std::string createFileDest; // DB_CREATE_FILE_DEST at creation; empty: not set
    // A PDB created with CREATE_FILE_DEST: its new files must lie below createFileDest.
    bool confinedToCreateFileDest = false;
    std::string pathPrefix;              // a PDB's PATH_PREFIX, ending in "/"; empty: none
    std::vector<std::string> diskGroups; // ASM disk groups the instance has mounted
};

// The storage of `service` (a non-CDB, a container's root or one of its PDBs).
StorageProfile StorageFor(const std::string& service, const ReleaseProfile& release);

// Where the seed and CREATE TABLESPACE keep these in the database's file.
inline constexpr const char* kSettingDataDir = "data_dir";
inline constexpr const char* kSettingPathPrefix = "path_prefix";
inline constexpr const char* kSettingCreateFileDest = "create_file_dest"; // the PDB's clause, when confined
inline constexpr const char* kSettingDiskGroups = "asm_diskgroups";       // comma-separated
inline constexpr const char* kParameterCreateFileDest = "db_create_file_dest";

} // namespace tamrel::sandbox
