#include "installer/DatabaseStorage.h"

#include "db/COCISession.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cctype>

namespace tamrel {
namespace {

std::string FirstValue(COCISession* session, const std::string& sql) {
    std::string value, error;
    RunQuietQuery(
        session, sql,
        [&value](const QueryRow& row) {
            value = row.empty() ? std::string() : row[0];
            return false;
        },
        error);
    return value;
}

// "+DATA/app/t01.dbf" -> DATA.
std::string DiskGroupOf(const std::string& asmName) {
    size_t end = asmName.find_first_of("/\\", 1);
    return installer::ToUpper(asmName.substr(1, end == std::string::npos ? std::string::npos : end - 1));
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

DatabaseStorage ReadDatabaseStorage(COCISession* session) {
    DatabaseStorage storage;
    if (!session)
        return storage;
    const int major = session->m_nMajorVersion;
    // DB_CREATE_FILE_DEST came with 9i, PATH_PREFIX with the pluggable databases of 12c,
    // ASM with 10g.
    if (major >= 9)
        storage.createFileDest =
            FirstValue(session, "SELECT value FROM v$parameter WHERE name = 'db_create_file_dest'");
    if (major >= 12)
        storage.pathPrefix =
            FirstValue(session, "SELECT property_value FROM database_properties WHERE property_name = 'PATH_PREFIX'");
    if (major >= 10) {
        std::string error;
        storage.diskGroupsRead = RunQuietQuery(
            session, "SELECT name FROM v$asm_diskgroup",
            [&storage](const QueryRow& row) {
                if (!row.empty())
                    storage.diskGroups.push_back(installer::ToUpper(row[0]));
                return true;
            },
            error);
    }
    return storage;
}

std::string DatafileRefusal(const DatabaseStorage& storage, const std::string& datafile) {
    if (datafile.empty())
        return storage.ManagedFiles() ? std::string() : LoadStr(str::kDatafileNameRequired);
    if (IsAsmFileName(datafile) && storage.diskGroupsRead) {
        const std::string group = DiskGroupOf(datafile);
        if (std::find(storage.diskGroups.begin(), storage.diskGroups.end(), group) == storage.diskGroups.end())
            return FormatStr(str::kDiskGroupMissing, {group});
    }
    if (!storage.pathPrefix.empty() && !StartsWith(datafile, storage.pathPrefix))
        return FormatStr(str::kDatafileOutsidePathPrefix, {datafile, storage.pathPrefix});
    return {};
}

std::string ProposeDatafile(const DatabaseStorage& storage, const std::string& existingFile, const std::string& name) {
    if (storage.ManagedFiles() || name.empty())
        return {};
    if (IsAsmFileName(existingFile))
        return "+" + DiskGroupOf(existingFile);
    std::string folder = FolderOf(existingFile);
    if (!storage.pathPrefix.empty() && !StartsWith(folder, storage.pathPrefix)) {
        folder = storage.pathPrefix;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
    }
    if (folder.empty())
        return {};
    // Named as the database's own files are: "users01.dbf" beside "system01.dbf",
    // "USERS01.DBF" beside "SYSTEM01.DBF".
    const std::string base = existingFile.substr(FolderOf(existingFile).size());
    const bool lower = std::any_of(base.begin(), base.end(), [](unsigned char c) { return std::islower(c); });
    std::string file = name + "01.dbf";
    std::transform(file.begin(), file.end(), file.begin(),
                   [lower](unsigned char c) { return static_cast<char>(lower ? std::tolower(c) : std::toupper(c)); });
    return folder + file;
}

} // namespace tamrel
