// Structural rules of the shipped catalog that an installation depends on: what would
// make a first installation fail on a release, or a second one stop with a question.
#include "CatalogModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

using namespace tamrel::test;
namespace fs = std::filesystem;

namespace {

enum class EKind { Marker, CreateTable, CreateIndex, DropTable, Grant, Insert, Comment, Other };

struct CStatement {
    EKind kind = EKind::Other;
    std::string name;  // table, index or commented object
    std::string table; // the table an index, grant, insert or comment is about
};

bool IsNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Where `word` stands alone in `text` (no name byte on either side), from `start` on.
std::size_t FindWord(const std::string& text, const std::string& word, std::size_t start = 0) {
    for (std::size_t at = text.find(word, start); at != std::string::npos; at = text.find(word, at + 1)) {
        std::size_t end = at + word.size();
        if ((at == 0 || !IsNameByte(text[at - 1])) && (end == text.size() || !IsNameByte(text[end])))
            return at;
    }
    return std::string::npos;
}

// Every "INSERT INTO TAMREL_x (columns)" of an upper-cased unit: the table and its column list.
std::vector<std::pair<std::string, std::string>> CatalogInserts(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> inserts;
    for (std::size_t at = FindWord(text, "INSERT"); at != std::string::npos; at = FindWord(text, "INSERT", at + 1)) {
        std::size_t i = at + 6;
        auto blanks = [&] {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
        };
        blanks();
        if (FindWord(text, "INTO", i) != i)
            continue;
        i += 4;
        blanks();
        std::size_t name = i;
        while (i < text.size() && IsNameByte(text[i]))
            ++i;
        std::string table = text.substr(name, i - name);
        blanks();
        std::size_t close = text.find(')', i);
        if (table.rfind("TAMREL_", 0) != 0 || i == text.size() || text[i] != '(' || close == std::string::npos)
            continue;
        inserts.emplace_back(table, text.substr(i + 1, close - i - 1));
    }
    return inserts;
}

CStatement Classify(const std::string& text) {
    if (text.rfind("--@", 0) == 0)
        return {EKind::Marker, "", ""};
    const std::vector<std::string> w = SqlWords(text);
    auto at = [&w](std::size_t i) { return i < w.size() ? w[i] : std::string(); };
    if (at(0) == "CREATE" && at(1) == "TABLE")
        return {EKind::CreateTable, at(2), at(2)};
    std::size_t unique = at(1) == "UNIQUE" ? 1 : 0;
    if (at(0) == "CREATE" && at(1 + unique) == "INDEX" && at(3 + unique) == "ON")
        return {EKind::CreateIndex, at(2 + unique), at(4 + unique)};
    if (at(0) == "DROP" && at(1) == "TABLE")
        return {EKind::DropTable, at(2), at(2)};
    if (at(0) == "INSERT" && at(1) == "INTO")
        return {EKind::Insert, at(2), at(2)};
    if (at(0) == "COMMENT" && at(1) == "ON" && (at(2) == "TABLE" || at(2) == "COLUMN"))
        return {EKind::Comment, at(3), at(3).substr(0, at(3).find('.'))};
    if (at(0) == "GRANT") {
        auto on = std::find(w.begin(), w.end(), "ON");
        if (on != w.end() && on + 1 != w.end())
            return {EKind::Grant, *(on + 1), *(on + 1)};
    }
    return {};
}

// Tables whose CREATE the installer lets fail with ORA-00955: they are kept across
// installations, with their rows.
bool IsKeptTable(const std::string& table) {
    return table.rfind("TAMREL_OPTION", 0) == 0;
}

std::vector<std::string> SourceLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string TrimmedRight(std::string line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// Names of the objects a label's installation creates in the owner's schema.
std::set<std::string> CatalogTables(const CLabelCatalog& catalog) {
    std::set<std::string> tables;
    for (const CScript& script : catalog.scripts)
        for (const std::string& text : script.statements)
            if (Classify(text).kind == EKind::CreateTable)
                tables.insert(Classify(text).name);
    return tables;
}

// Column names of every catalog table: the first word of each top-level item of the
// CREATE TABLE's parenthesis that is not a key clause.
std::map<std::string, std::set<std::string>> TableColumns(const CLabelCatalog& catalog) {
    std::map<std::string, std::set<std::string>> columns;
    for (const CScript& script : catalog.scripts)
        for (const std::string& text : script.statements) {
            CStatement statement = Classify(text);
            if (statement.kind != EKind::CreateTable)
                continue;
            std::string item;
            int depth = 0;
            for (char c : text.substr(text.find('(') + 1)) {
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                if (depth >= 0 && !(depth == 0 && c == ',')) {
                    item += c;
                    continue;
                }
                std::vector<std::string> words = SqlWords(item);
                if (!words.empty() && words[0] != "PRIMARY" && words[0] != "UNIQUE" && words[0] != "CONSTRAINT")
                    columns[statement.name].insert(words[0]);
                item.clear();
                if (depth < 0)
                    break;
            }
        }
    return columns;
}

std::string ObjectName(const std::string& fileName) {
    return Upper(fileName.substr(0, fileName.find('.')));
}

// "CREATE OR REPLACE <kind words> <name>": the kind ("VIEW", "PACKAGE BODY", ...) and name.
std::pair<std::string, std::string> CreatedObject(const std::string& text) {
    std::vector<std::string> w = SqlWords(text);
    if (w.size() < 5 || w[0] != "CREATE" || w[1] != "OR" || w[2] != "REPLACE")
        return {};
    if (w[3] == "PACKAGE" && w[4] == "BODY")
        return {"PACKAGE BODY", w.size() > 5 ? w[5] : ""};
    return {w[3], w[4]};
}

class CatalogLabelTest : public ::testing::TestWithParam<CReleaseLabel> {
protected:
    void SetUp() override { m_catalog = LoadLabelCatalog(GetParam().label); }
    CLabelCatalog m_catalog;
};

std::string LabelName(const ::testing::TestParamInfo<CReleaseLabel>& info) {
    return "label_" + info.param.label;
}

} // namespace

TEST(CatalogLayout, ConfigHoldsExactlyTheScrambledSources) {
    std::set<fs::path> sources, built;
    for (const auto& entry : fs::recursive_directory_iterator(CatalogSourceDir()))
        if (entry.is_regular_file() && entry.path().extension() == ".od")
            sources.insert(fs::relative(entry.path(), CatalogSourceDir()));
    for (const auto& entry : fs::recursive_directory_iterator(CatalogConfigDir()))
        if (entry.is_regular_file())
            built.insert(fs::relative(entry.path(), CatalogConfigDir()));
    EXPECT_EQ(sources, built) << "rebuild the catalog target";
    ASSERT_TRUE(sources.count("mr.od"));
    for (const CReleaseLabel& l : CatalogLabels()) {
        EXPECT_TRUE(sources.count(fs::path("View") / ("sysview." + l.label + ".od"))) << l.label;
        EXPECT_TRUE(sources.count(fs::path("PLSQL") / ("SysPackage." + l.label + ".od"))) << l.label;
    }
}

TEST(CatalogNameLists, LinesAreBareNamesThatStayNamesWithTheirPrefix) {
    // sysview names get a "T" in front, so they must leave room for it; no list may
    // indent a name (the view and package steps keep leading blanks).
    struct {
        fs::path file;
        std::size_t maxLength;
    } const lists[] = {{"mr.od", 30},
                       {"View/sysview.7.od", 29},
                       {"View/sysview.8.od", 29},
                       {"View/sysview.8i.od", 29},
                       {"View/sysview.9i.od", 29},
                       {"View/sysview.10g.od", 29},
                       {"PLSQL/SysPackage.7.od", 30},
                       {"PLSQL/SysPackage.8.od", 30},
                       {"PLSQL/SysPackage.8i.od", 30},
                       {"PLSQL/SysPackage.9i.od", 30},
                       {"PLSQL/SysPackage.10g.od", 30}};
    for (const auto& list : lists) {
        for (const std::string& line : SourceLines(CatalogSourceDir() / list.file))
            EXPECT_TRUE(line.empty() || !std::isspace(static_cast<unsigned char>(line[0])))
                << list.file << ": indented line '" << line << "'";
        std::vector<std::string> names = ReadNameList(CatalogConfigDir() / list.file, false);
        EXPECT_FALSE(names.empty()) << list.file;
        std::set<std::string> seen;
        for (const std::string& name : names) {
            EXPECT_TRUE(IsSqlName(name) && name.size() <= list.maxLength) << list.file << ": " << name;
            EXPECT_TRUE(seen.insert(name).second) << list.file << ": duplicate " << name;
        }
    }
}

TEST_P(CatalogLabelTest, ScriptsCloseEveryStatementBeforeAMarker) {
    // The reader drops lines gathered before a marker, so a missing "/" loses a statement.
    for (const CScript& script : m_catalog.scripts) {
        bool open = false;
        int number = 0;
        for (std::string line : SourceLines(script.source)) {
            ++number;
            line = TrimmedRight(line);
            if (line.rfind("--@", 0) == 0) {
                EXPECT_FALSE(open) << script.source << ":" << number << ": marker drops an unclosed statement";
            }
            if (line.empty() || line.rfind("--", 0) == 0)
                continue;
            open = line != "/";
        }
    }
}

TEST_P(CatalogLabelTest, ScriptStatementsAreSingleKnownStatements) {
    for (const CScript& script : m_catalog.scripts)
        for (const std::string& text : script.statements) {
            CStatement statement = Classify(text);
            EXPECT_NE(statement.kind, EKind::Other) << script.fileName << ": " << text;
            if (statement.kind != EKind::Marker) {
                EXPECT_TRUE(IsSqlName(statement.table)) << script.fileName << ": " << text;
            }
            // A second statement keyword at the start of a later line means a missing "/".
            std::size_t next = text.find('\n');
            for (; next != std::string::npos && next + 1 < text.size(); next = text.find('\n', next + 1)) {
                std::string word = Upper(text.substr(next + 1, text.find_first_of(" \n", next + 1) - next - 1));
                EXPECT_TRUE(word != "CREATE" && word != "DROP" && word != "GRANT" && word != "INSERT" &&
                            word != "COMMENT")
                    << script.fileName << ": two statements run together:\n"
                    << text;
            }
        }
}

TEST_P(CatalogLabelTest, DropAndGrantStatementsMatchTheInstallerRules) {
    // DROP TABLE: 942 is passed over only for "DROP TABLE " at the very start, and on 10g
    // every statement containing "drop table" gets " purge" appended. GRANT: repeated for
    // the monitoring role only when " TO " stands on the same line.
    for (const CScript& script : m_catalog.scripts)
        for (const std::string& text : script.statements) {
            CStatement statement = Classify(text);
            std::string upper = Upper(text);
            while (!upper.empty() && upper.back() == '\n')
                upper.pop_back();
            if (statement.kind == EKind::DropTable) {
                EXPECT_EQ(upper, "DROP TABLE " + statement.name) << script.fileName;
            } else {
                EXPECT_EQ(upper.find("DROP TABLE"), std::string::npos) << script.fileName << ": " << text;
            }
            if (statement.kind == EKind::Grant) {
                EXPECT_EQ(upper.find('\n'), std::string::npos) << script.fileName << ": " << text;
                EXPECT_NE(upper.find(" TO "), std::string::npos) << script.fileName << ": " << text;
            }
        }
}

TEST_P(CatalogLabelTest, SecondInstallationPassesEveryStatement) {
    // Only two failures pass silently: DROP TABLE of a missing table and CREATE TABLE of a
    // kept tamrel_option table. Anything else that fails on a filled schema asks.
    const std::set<std::string> tables = CatalogTables(m_catalog);
    std::set<std::string> created;
    for (const CScript& script : m_catalog.scripts) {
        std::set<std::string> dropped;
        std::set<std::string> createdHere;
        for (const std::string& text : script.statements) {
            CStatement s = Classify(text);
            const std::string where = script.fileName + ": " + text;
            // A sequence cannot be dropped first, so its CREATE would fail on every later run.
            EXPECT_EQ(Upper(text).find("CREATE SEQUENCE"), std::string::npos) << where;
            switch (s.kind) {
            case EKind::CreateTable:
                EXPECT_TRUE(created.insert(s.name).second) << "created twice: " << where;
                createdHere.insert(s.name);
                if (IsKeptTable(s.name)) {
                    EXPECT_EQ(Upper(text.substr(0, 26)), "CREATE TABLE TAMREL_OPTION") << where;
                } else {
                    EXPECT_TRUE(dropped.count(s.name)) << "no DROP TABLE before: " << where;
                }
                break;
            case EKind::DropTable:
                EXPECT_FALSE(IsKeptTable(s.name) && tables.count(s.name)) << "drops a kept table: " << where;
                EXPECT_FALSE(created.count(s.name)) << "drops a table made earlier: " << where;
                dropped.insert(s.name);
                break;
            case EKind::CreateIndex:
            case EKind::Insert:
                EXPECT_TRUE(createdHere.count(s.table)) << "table not rebuilt in this script: " << where;
                EXPECT_FALSE(IsKeptTable(s.table)) << "fails once the table is kept: " << where;
                break;
            case EKind::Grant:
            case EKind::Comment:
                EXPECT_TRUE(created.count(s.table)) << "table not created before: " << where;
                break;
            default:
                break;
            }
        }
    }
    for (const CScript& script : m_catalog.scripts)
        for (const std::string& line : SourceLines(script.source))
            EXPECT_LT(line.size(), 1000u) << script.source;
}

TEST_P(CatalogLabelTest, ObjectFilesCreateTheObjectTheirNameGives) {
    for (const auto* files : {&m_catalog.views, &m_catalog.units})
        for (const CObjectFile& file : *files) {
            auto [kind, name] = CreatedObject(file.text);
            ASSERT_FALSE(kind.empty()) << file.fileName << ": not CREATE OR REPLACE";
            EXPECT_EQ(name, ObjectName(file.fileName)) << file.fileName;
            EXPECT_TRUE(IsSqlName(name)) << file.fileName;
            const bool body = file.fileName.find(".BODY.") != std::string::npos;
            EXPECT_EQ(body, kind == "PACKAGE BODY") << file.fileName;
            if (files == &m_catalog.views) {
                EXPECT_EQ(kind, "VIEW") << file.fileName;
                EXPECT_EQ(file.fileName, name + "." + GetParam().label + ".od");
            } else {
                EXPECT_NE(kind, "VIEW") << file.fileName;
                std::vector<std::string> words = SqlWords(file.text);
                ASSERT_GE(words.size(), 2u);
                EXPECT_EQ(words[words.size() - 2], "END") << file.fileName;
                EXPECT_EQ(words.back(), name) << file.fileName;
                EXPECT_EQ(file.text.back(), ';') << file.fileName;
            }
        }
}

TEST_P(CatalogLabelTest, PackageBodiesFollowTheirSpecifications) {
    std::vector<std::string> order; // the installer's byte order
    for (const CObjectFile& file : m_catalog.units)
        order.push_back(file.fileName);
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto [kind, name] = CreatedObject(m_catalog.units[i].text);
        if (kind != "PACKAGE BODY")
            continue;
        auto spec = std::find(order.begin(), order.end(), name + "." + GetParam().label + ".od");
        ASSERT_NE(spec, order.end()) << order[i] << " has no specification";
        EXPECT_EQ(CreatedObject(m_catalog.units[spec - order.begin()].text).first, "PACKAGE");
        EXPECT_LT(spec - order.begin(), static_cast<std::ptrdiff_t>(i)) << order[i];
    }
}

TEST_P(CatalogLabelTest, ObjectsReferToWhatTheInstallationMadeBefore) {
    // Views and units may read SYS objects only through the T views of this label's
    // list, catalog tables of this label, views, and units installed before them.
    std::set<std::string> sysViews(m_catalog.sysViews.begin(), m_catalog.sysViews.end());
    const std::set<std::string> tables = CatalogTables(m_catalog);
    std::set<std::string> views, earlierUnits;
    for (const CObjectFile& file : m_catalog.views)
        views.insert(ObjectName(file.fileName));
    for (const auto* files : {&m_catalog.views, &m_catalog.units}) {
        for (const CObjectFile& file : *files) {
            const std::string self = ObjectName(file.fileName);
            for (const std::string& word : SqlWords(file.text)) {
                if (word.rfind("SYS.TV_", 0) == 0) {
                    EXPECT_TRUE(sysViews.count(word.substr(5))) << file.fileName << ": " << word;
                } else if (word.rfind("SYS.", 0) == 0) {
                    ADD_FAILURE() << file.fileName << ": reads " << word << " directly";
                } else if (word.rfind("TAMREL_", 0) == 0) {
                    std::string object = word.substr(0, word.find('.'));
                    bool known = tables.count(object) || object == self || earlierUnits.count(object) ||
                                 (files == &m_catalog.units && views.count(object));
                    EXPECT_TRUE(known) << file.fileName << ": " << object << " is not installed before it";
                }
            }
            if (files == &m_catalog.units)
                earlierUnits.insert(self);
        }
    }
}

TEST_P(CatalogLabelTest, ObjectsUseColumnsTheCatalogTablesHave) {
    // The server checks these only when a view is queried or a unit compiles for real.
    const auto columns = TableColumns(m_catalog);
    for (const CObjectFile& view : m_catalog.views) {
        const std::string text = Upper(view.text);
        const std::size_t from = FindWord(text, "FROM");
        ASSERT_NE(from, std::string::npos) << view.fileName;
        const std::size_t where = FindWord(text, "WHERE", from);
        std::map<std::string, std::string> aliases; // alias -> catalog table
        std::string item;
        std::istringstream items(text.substr(from + 4, where == std::string::npos ? where : where - from - 4));
        while (std::getline(items, item, ',')) {
            std::vector<std::string> words = SqlWords(item);
            if (!words.empty() && columns.count(words[0]))
                aliases[words.size() > 1 ? words[1] : words[0]] = words[0];
        }
        for (const std::string& word : SqlWords(text)) {
            std::size_t dot = word.find('.');
            auto table = aliases.find(word.substr(0, dot));
            if (dot != std::string::npos && table != aliases.end()) {
                EXPECT_TRUE(columns.at(table->second).count(word.substr(dot + 1)))
                    << view.fileName << ": " << table->second << " has no column " << word.substr(dot + 1);
            }
        }
    }
    for (const CObjectFile& unit : m_catalog.units) {
        for (const auto& [name, list] : CatalogInserts(Upper(unit.text))) {
            auto table = columns.find(name);
            ASSERT_NE(table, columns.end()) << unit.fileName << ": " << name;
            for (const std::string& column : SqlWords(list))
                EXPECT_TRUE(table->second.count(column)) << unit.fileName << ": " << table->first << "." << column;
        }
    }
}

TEST(CatalogSize, NineAndTenAreFullSizeCatalogs) {
    for (const std::string label : {"9i", "10g"}) {
        const CLabelCatalog catalog = LoadLabelCatalog(label);
        // Statements an installation sends: a view and its grant per SYS view, a grant per
        // package, every script statement (grants twice), a create and a grant per object.
        std::size_t statements = 2 * catalog.sysViews.size() + catalog.sysPackages.size();
        for (const CScript& script : catalog.scripts)
            for (const std::string& text : script.statements)
                statements += Classify(text).kind == EKind::Grant ? 2 : Classify(text).kind != EKind::Marker;
        statements += 2 * (catalog.views.size() + catalog.units.size());
        EXPECT_GE(CatalogTables(catalog).size(), 25u) << label;
        EXPECT_GE(catalog.views.size(), 20u) << label;
        EXPECT_GE(catalog.units.size(), 8u) << label;
        EXPECT_GE(statements, 300u) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, CatalogLabelTest, ::testing::ValuesIn(CatalogLabels()), LabelName);
