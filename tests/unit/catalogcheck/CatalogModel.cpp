#include "CatalogModel.h"

#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/NameListReader.h"
#include "deffile/SingleObjectReader.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace tamrel::test {

const std::vector<CReleaseLabel>& CatalogLabels() {
    static const std::vector<CReleaseLabel> labels = {
        {"7", "7.3"}, {"8", "8.0"}, {"8i", "8.1.5"}, {"9i", "9.0.1"}, {"10g", "10.1"}};
    return labels;
}

std::filesystem::path CatalogSourceDir() {
    return std::filesystem::path(TAMREL_SOURCE_DIR) / "catalog";
}
std::filesystem::path CatalogConfigDir() {
    return std::filesystem::path(TAMREL_BIN_DIR) / "Config";
}

std::vector<std::string> ReadNameList(const std::filesystem::path& file, bool trimLeading) {
    std::vector<std::string> names;
    FilePtr handle = OpenDefinitionFile(file);
    if (!handle) {
        ADD_FAILURE() << "cannot open " << file;
        return names;
    }
    CNameListReader reader(handle.get(), trimLeading);
    std::string name;
    while (reader.Next(name))
        names.push_back(name);
    return names;
}

namespace {

std::vector<std::string> ReadStatements(const std::filesystem::path& file) {
    std::vector<std::string> statements;
    FilePtr handle = OpenDefinitionFile(file);
    if (!handle) {
        ADD_FAILURE() << "cannot open " << file;
        return statements;
    }
    std::string statement;
    while (ReadStatement(handle.get(), statement))
        statements.push_back(statement);
    return statements;
}

void LoadScripts(const std::string& relativeDir, std::vector<CScript>& scripts) {
    DefinitionSearch found = FindDefinitionFiles(CatalogConfigDir() / relativeDir, "*.od");
    ASSERT_TRUE(found.ok) << relativeDir << ": " << found.errorText;
    for (const DefinitionFileEntry& entry : found.files)
        scripts.push_back({entry.name, CatalogSourceDir() / relativeDir / entry.name, ReadStatements(entry.path)});
}

// Reads single-object files the way the view (semicolons stripped) and PL/SQL steps do.
void LoadObjects(const std::string& relativeDir, const std::string& label, bool plsql,
                 std::vector<CObjectFile>& objects) {
    DefinitionSearch found = FindDefinitionFiles(CatalogConfigDir() / relativeDir, "*." + label + ".od");
    ASSERT_TRUE(found.ok) << relativeDir << ": " << found.errorText;
    CSingleObjectBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(found.LargestSize()));
    for (const DefinitionFileEntry& entry : found.files) {
        FilePtr handle = OpenDefinitionFile(entry.path);
        ASSERT_TRUE(handle) << entry.path;
        ASSERT_GT(buffer.Read(handle.get()), 0u) << entry.path;
        std::string text = buffer.Text();
        if (plsql)
            ReplaceCrLfWithLf(text);
        StripStatementTerminators(text, !plsql);
        objects.push_back({entry.name, text});
    }
}

} // namespace

CLabelCatalog LoadLabelCatalog(const std::string& label) {
    CLabelCatalog catalog;
    catalog.label = label;
    const std::filesystem::path config = CatalogConfigDir();
    catalog.sysViews = ReadNameList(config / "View" / ("sysview." + label + ".od"), false);
    catalog.sysPackages = ReadNameList(config / "PLSQL" / ("SysPackage." + label + ".od"), false);
    LoadScripts("Table", catalog.scripts);
    LoadScripts("Table/" + label, catalog.scripts);
    LoadObjects("View/" + label, label, false, catalog.views);
    LoadObjects("PLSQL/" + label, label, true, catalog.units);
    return catalog;
}

std::string Upper(std::string text) {
    ToUpperAscii(text);
    return text;
}

namespace {

bool IsWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '.';
}

} // namespace

std::vector<std::string> SqlWords(const std::string& sql) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < sql.size();) {
        if (sql[i] == '\'') { // literal; '' inside is an escaped quote
            i = sql.find('\'', i + 1);
            while (i != std::string::npos && i + 1 < sql.size() && sql[i + 1] == '\'')
                i = sql.find('\'', i + 2);
            i = (i == std::string::npos) ? sql.size() : i + 1;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            i = (i == std::string::npos) ? sql.size() : i;
        } else if (IsWordByte(sql[i])) {
            std::size_t end = i;
            while (end < sql.size() && IsWordByte(sql[end]))
                ++end;
            words.push_back(Upper(sql.substr(i, end - i)));
            i = end;
        } else {
            ++i;
        }
    }
    return words;
}

bool IsSqlName(const std::string& name) {
    if (name.empty() || name.size() > 30 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
            return false;
    return true;
}

} // namespace tamrel::test
