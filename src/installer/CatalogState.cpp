#include "installer/CatalogState.h"

#include "common/HomeDirectory.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"
#include "installer/CatalogObjectFiles.h"
#include "installer/ConnectionCheck.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace tamrel {
namespace {

const char* const kVersionTable = "TAMREL_CATALOG_VERSION";

void AddName(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& name) {
    if (!name.empty() && seen.insert(name).second)
        names.push_back(name);
}

// The name after `prefix` ("CREATE TABLE ") up to "(", a blank or the end; empty when the
// statement does not start so.
std::string CreatedName(const std::string& statement, const std::string& prefix) {
    std::string text = installer::Trim(statement);
    if (!installer::StartsWithNoCase(text, prefix))
        return {};
    std::size_t begin = prefix.size();
    std::size_t end = begin;
    while (end < text.size() && text[end] != '(' && !IsDefinitionSpace(text[end]))
        ++end;
    std::string name = installer::ToUpper(text.substr(begin, end - begin));
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The table a "CREATE TABLE name (" statement makes; empty for any other statement.
std::string CreatedTableName(const std::string& statement) {
    return CreatedName(statement, "CREATE TABLE ");
}

// The index of "CREATE [UNIQUE] INDEX name ON ..."; empty for any other statement.
std::string CreatedIndexName(const std::string& statement) {
    std::string name = CreatedName(statement, "CREATE INDEX ");
    return name.empty() ? CreatedName(statement, "CREATE UNIQUE INDEX ") : name;
}

// The tables and indexes the table scripts of `directory` create, in one reading.
struct ShippedNames {
    std::vector<std::string> objects;
    std::set<std::string> seenObjects;
    std::vector<std::string> indexes;
    std::set<std::string> seenIndexes;
    bool anyFile = false;
};

void AddTableNames(const std::string& directory, ShippedNames& names) {
    DefinitionSearch found = FindDefinitionFiles(HomePath(directory), "*.od");
    for (const DefinitionFileEntry& entry : found.files) {
        FilePtr file = OpenDefinitionFile(entry.path);
        if (!file)
            continue;
        names.anyFile = true;
        std::string statement;
        while (ReadStatement(file.get(), statement)) {
            AddName(names.objects, names.seenObjects, CreatedTableName(statement));
            AddName(names.indexes, names.seenIndexes, CreatedIndexName(statement));
        }
    }
}

// Names of the one-object-per-file folders, read with the installer's own rule.
void AddFileNames(const installer::SingleObjectKind& kind, const std::string& label, std::vector<std::string>& names,
                  std::set<std::string>& seen, bool& anyFile) {
    DefinitionSearch found = FindDefinitionFiles(HomePath(kind.directory + label + "/"), "*." + label + ".od");
    for (const DefinitionFileEntry& entry : found.files) {
        anyFile = true;
        AddName(names, seen, installer::ToUpper(ObjectNameFromFileName(entry.name)));
    }
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

ShippedCatalogNames ReadShippedCatalogNames(const std::string& label) {
    ShippedNames names;
    AddTableNames("./Config/Table/", names);
    AddTableNames("./Config/Table/" + label + "/", names);
    AddFileNames(installer::kCatalogViewFiles, label, names.objects, names.seenObjects, names.anyFile);
    AddFileNames(installer::kPLSQLObjectFiles, label, names.objects, names.seenObjects, names.anyFile);
    return {std::move(names.objects), std::move(names.indexes), names.anyFile};
}

ShippedCatalogNames CShippedNamesCache::Get(const std::string& label) {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_byLabel.find(label);
    if (found == m_byLabel.end())
        found = m_byLabel.emplace(label, ReadShippedCatalogNames(label)).first;
    return found->second;
}

std::vector<std::string> ExpectedCatalogObjects(const std::string& label) {
    return ReadShippedCatalogNames(label).objects;
}

std::vector<std::string> ExpectedCatalogIndexes(const std::string& label) {
    return ReadShippedCatalogNames(label).indexes;
}

bool ReadCatalogState(COCISession* session, const std::string& label, CatalogState& state, CShippedNamesCache* cache) {
    state = {};
    ShippedCatalogNames shipped = cache ? cache->Get(label) : ReadShippedCatalogNames(label);
    state.catalogFilesRead = shipped.anyFile;
    state.expected = std::move(shipped.objects);
    state.expectedIndexes = std::move(shipped.indexes);
    const std::vector<std::string>& expected = state.expected;
    state.expectedCount = static_cast<int>(expected.size());
    std::string users = QueryFirstValue(session, "SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'");
    if (users.empty())
        return false;
    state.ownerExists = users != "0";
    if (!state.ownerExists) {
        state.missing = expected;
        return true;
    }
    state.versionRead = InstalledCatalogVersion(session, state.version);

    struct Owned {
        long long id = 0;
        std::string type;
    };
    std::map<std::string, Owned> tables; // object ids of TAMREL's tables
    std::set<std::string> present;
    std::vector<InvalidCatalogObject> invalid;
    bool read = RunDictionaryQuery(
        session,
        "SELECT object_name, object_type, object_id, status FROM sys.dba_objects WHERE owner = 'TAMREL' "
        "ORDER BY object_name, object_type",
        [&](const QueryRow& row) {
            if (row.size() < 4)
                return true;
            present.insert(row[0]);
            state.owned.emplace(row[0], row[1] == "PACKAGE BODY" ? std::string("PACKAGE") : row[1]);
            if (row[1] == "TABLE")
                tables[row[0]] = {std::atoll(row[2].c_str()), row[1]};
            if (row[3] == "INVALID")
                invalid.push_back({row[0], row[1], {}});
            return true;
        });
    if (!read)
        return false;
    for (const auto& name : expected) {
        if (present.count(name))
            ++state.presentCount;
        else
            state.missing.push_back(name);
    }
    for (auto& object : invalid) {
        // The first line the compiler reported, if the dictionary keeps it (the lowest
        // SEQUENCE, picked here so the query needs no ORDER BY).
        long long lowest = 0;
        RunDictionaryQuery(
            session,
            "SELECT sequence, text FROM sys.dba_errors WHERE owner = 'TAMREL' AND name = :name AND type = '" +
                object.type + "'",
            [&](const QueryRow& row) {
                long long sequence = row.empty() ? 0 : std::atoll(row[0].c_str());
                if (row.size() >= 2 && (object.firstError.empty() || sequence < lowest)) {
                    lowest = sequence;
                    object.firstError = installer::Trim(row[1]);
                }
                return true;
            },
            ":name", object.name);
    }
    state.invalid = std::move(invalid);
    // Every run drops and creates the catalog tables (the option tables are kept) and makes
    // the version table last, so a newer table means the last run stopped before it.
    auto version = tables.find(kVersionTable);
    if (version != tables.end())
        for (const auto& name : expected) {
            auto table = tables.find(name);
            if (table != tables.end() && !installer::StartsWithNoCase(name, "TAMREL_OPTION") &&
                table->second.id > version->second.id)
                state.lastRunUnfinished = true;
        }
    state.complete = state.catalogFilesRead && state.versionRead && state.missing.empty() && state.invalid.empty() &&
                     !state.lastRunUnfinished;
    return true;
}

std::vector<std::pair<std::string, std::string>> ObjectsNotInCatalog(const CatalogState& state) {
    std::set<std::string> known(state.expected.begin(), state.expected.end());
    known.insert(state.expectedIndexes.begin(), state.expectedIndexes.end());
    known.insert(kVersionTable);
    std::vector<std::pair<std::string, std::string>> foreign;
    for (const auto& [name, type] : state.owned)
        if (!known.count(name) && name.rfind("SYS_", 0) != 0 && name.rfind("BIN$", 0) != 0)
            foreign.emplace_back(name, type);
    return foreign;
}

std::string CatalogStateText(const CatalogState& state) {
    if (!state.ownerExists)
        return "not installed";
    std::string text = state.versionRead ? state.version : "installed (version unknown)";
    if (state.complete)
        return text;
    std::vector<std::string> parts;
    if (!state.catalogFilesRead)
        parts.push_back("no catalog files for this release under Config/");
    if (!state.missing.empty())
        parts.push_back(std::to_string(state.missing.size()) + " of " + std::to_string(state.expectedCount) +
                        " objects missing (" + JoinNames(state.missing) + ")");
    if (!state.invalid.empty()) {
        std::vector<std::string> names;
        for (const auto& object : state.invalid)
            if (std::find(names.begin(), names.end(), object.name) == names.end())
                names.push_back(object.name);
        parts.push_back(std::to_string(names.size()) + " invalid (" + JoinNames(names) + ")");
    }
    if (state.lastRunUnfinished)
        parts.push_back("the last installation did not finish (tables newer than the version row)");
    if (!state.versionRead)
        parts.push_back("no version row");
    return text + ", incomplete: " + JoinNames(parts);
}

} // namespace tamrel
