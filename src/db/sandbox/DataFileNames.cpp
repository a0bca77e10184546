#include "db/sandbox/DataFileNames.h"

#include "db/sandbox/OraError.h"
#include "db/sandbox/SqlLexer.h"
#include "db/sandbox/StorageProfile.h"

#include <cstdint>
#include <sstream>

namespace tamrel::sandbox {
namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

// The same text always gives the same letters: a sandbox's names do not change between runs.
std::string UniquePart(const std::string& seed, size_t length) {
    static const char kLetters[] = "0123456789abcdefghjkmnpqrstvwxyz";
    std::uint64_t hash = Fnv1a(seed);
    std::string out;
    for (size_t i = 0; i < length; ++i, hash >>= 5)
        out += kLetters[hash & 31];
    return out;
}

// A PDB's files sit in a folder named after its GUID.
std::string PdbGuid(const std::string& pdb) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llX%016llX", static_cast<unsigned long long>(Fnv1a(pdb)),
                  static_cast<unsigned long long>(Fnv1a("guid:" + pdb)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "+DATA", "+data(template)", "+DATA/dir/file.dbf" -> DATA.
std::string DiskGroupOf(const std::string& name) {
    size_t end = name.find_first_of("/\\(", 1);
    return ToUpper(name.substr(1, end == std::string::npos ? std::string::npos : end - 1));
}

// Only the disk group, perhaps with a template: the database makes the file's name.
bool IsIncompleteAsmName(const std::string& name) {
    return name.find_first_of("/\\", 1) == std::string::npos;
}

} // namespace

FilePlacement ReadFilePlacement(CSandboxDatabase& db) {
    FilePlacement placement;
    placement.dbName = db.Setting("db_name");
    if (db.IsPdb())
        placement.pdb = db.ContainerName();
    placement.createFileDest = db.Parameter(kParameterCreateFileDest);
    placement.confinedDest = db.Setting(kSettingCreateFileDest);
    placement.pathPrefix = db.Setting(kSettingPathPrefix);
    std::stringstream groups(db.Setting(kSettingDiskGroups));
    for (std::string group; std::getline(groups, group, ',');)
        if (!group.empty())
            placement.diskGroups.push_back(ToUpper(group));
    return placement;
}

std::string GeneratedFileName(const FilePlacement& placement, const std::string& dest, const std::string& tablespace,
                              bool tempfile, long long sequence) {
    const std::string guid = placement.pdb.empty() ? std::string() : PdbGuid(placement.pdb);
    if (!dest.empty() && dest[0] == '+') {
        // +group/dbname/[guid/]filetype/tag.file.incarnation
        long long file = 256 + sequence;
        return "+" + DiskGroupOf(dest) + "/" + ToUpper(placement.dbName) + "/" + (guid.empty() ? "" : guid + "/") +
               (tempfile ? "TEMPFILE/" : "DATAFILE/") + ToUpper(tablespace) + "." + std::to_string(file) + "." +
               std::to_string(1170000000 + file);
    }
    const char sep = dest.find('\\') != std::string::npos && dest.find('/') == std::string::npos ? '\\' : '/';
    std::string folder = dest;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    folder += sep + ToUpper(placement.dbName) + sep + (guid.empty() ? "" : guid + sep) + "datafile" + sep;
    const std::string seed = placement.dbName + "/" + placement.pdb + "/" + tablespace + "/" + std::to_string(sequence);
    return folder + "o1_mf_" + Lower(tablespace) + "_" + UniquePart(seed, 8) + (tempfile ? "_.tmp" : "_.dbf");
}

std::string NewDataFileName(const FilePlacement& placement, const std::string& requested, const std::string& tablespace,
                            bool tempfile, long long sequence) {
    std::string name = requested;
    if (name.empty()) {
        if (placement.createFileDest.empty())
            ThrowOra(2236);
        name = placement.createFileDest;
        if (name[0] != '+')
            name = GeneratedFileName(placement, name, tablespace, tempfile, sequence);
    }
    if (name[0] == '+') {
        const std::string group = DiskGroupOf(name);
        bool mounted = false;
        for (const auto& g : placement.diskGroups)
            mounted = mounted || g == group;
        if (!mounted)
            ThrowOra(15001, group);
        if (IsIncompleteAsmName(name))
            name = GeneratedFileName(placement, name, tablespace, tempfile, sequence);
    }
    if (!placement.pathPrefix.empty() && !StartsWith(name, placement.pathPrefix))
        ThrowOra(65315, name);
    if (!placement.confinedDest.empty() && !StartsWith(name, placement.confinedDest))
        ThrowOra(65250, name);
    return name;
}

} // namespace tamrel::sandbox
