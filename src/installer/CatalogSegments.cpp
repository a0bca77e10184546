// The tables and indexes the shipped table scripts make, read with the installer's own
// statement reader, for the preflight's space estimate and the tables an upgrade drops.
#include "common/HomeDirectory.h"
#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"
#include "installer/InstallerMessages.h"
#include "installer/PreflightRules.h"

#include <map>

namespace tamrel {
namespace {

// The words of a statement, upper-cased; "(" and "," stand alone so a name ends before them.
std::vector<std::string> Words(const std::string& statement) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(installer::ToUpper(word)), word.clear();
    };
    for (char c : statement) {
        if (IsDefinitionSpace(c) || c == '(' || c == ')' || c == ',') {
            flush();
            if (c == '(' || c == ')' || c == ',')
                words.emplace_back(1, c);
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

std::string Unqualified(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// PRIMARY KEY and UNIQUE in a table's definition: each makes an index of its own.
int ConstraintIndexes(const std::vector<std::string>& words) {
    int count = 0;
    for (size_t i = 0; i < words.size(); ++i)
        if ((words[i] == "PRIMARY" && i + 1 < words.size() && words[i + 1] == "KEY") || words[i] == "UNIQUE")
            ++count;
    return count;
}

void ReadScripts(const std::string& directory, std::vector<CatalogTableInfo>& tables,
                 std::map<std::string, size_t>& index) {
    DefinitionSearch found = FindDefinitionFiles(HomePath(directory), "*.od");
    for (const DefinitionFileEntry& entry : found.files) {
        FilePtr file = OpenDefinitionFile(entry.path);
        if (!file)
            continue;
        std::string statement;
        while (ReadStatement(file.get(), statement)) {
            std::vector<std::string> w = Words(statement);
            if (w.size() >= 3 && w[0] == "CREATE" && w[1] == "TABLE") {
                std::string name = Unqualified(w[2]);
                if (index.count(name))
                    continue;
                index[name] = tables.size();
                // The scripts' own rule: an option table's CREATE may fail with ORA-00955 and is
                // then passed over, so the table and its rows stay.
                tables.push_back({name, name.rfind("TAMREL_OPTION", 0) == 0, ConstraintIndexes(w)});
                continue;
            }
            size_t at = w.size() >= 2 && w[0] == "CREATE" && w[1] == "UNIQUE" ? 2 : 1;
            if (w.size() > at + 3 && w[0] == "CREATE" && w[at] == "INDEX" && w[at + 2] == "ON") {
                auto table = index.find(Unqualified(w[at + 3]));
                if (table != index.end())
                    ++tables[table->second].indexes;
            }
        }
    }
}

} // namespace

std::vector<CatalogTableInfo> ReadCatalogTables(const std::string& label) {
    std::vector<CatalogTableInfo> tables;
    std::map<std::string, size_t> index;
    ReadScripts("./Config/Table/", tables, index);
    ReadScripts("./Config/Table/" + label + "/", tables, index);
    return tables;
}

CatalogSegmentCount CountCatalogSegments(const std::string& label) {
    return CountSegments(ReadCatalogTables(label));
}

} // namespace tamrel
