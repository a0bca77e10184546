#pragma once
// The shipped catalog as the installer sees it: the scrambled files under the build's
// Config/ read through the product's own readers, one release label at a time, plus
// the small SQL scanning the structural checks need.
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tamrel::test {

struct CReleaseLabel {
    std::string label;  // "7", "8", "8i", "9i", "10g"
    std::string oldest; // the oldest server release the label covers ("7.3", "9.0.1", ...)
};
const std::vector<CReleaseLabel>& CatalogLabels();
inline void PrintTo(const CReleaseLabel& label, std::ostream* out) {
    *out << label.label;
}

std::filesystem::path CatalogSourceDir(); // catalog/ in the source tree
std::filesystem::path CatalogConfigDir(); // Config/ beside the built programs

struct CScript {
    std::string fileName;                // "option.od"
    std::filesystem::path source;        // the readable source
    std::vector<std::string> statements; // what ReadStatement yields, markers included
};

struct CObjectFile {
    std::string fileName; // "TAMREL_SESSION_V.9i.od"
    std::string text;     // the statement after the step's reading and stripping
};

struct CLabelCatalog {
    std::string label;
    std::vector<std::string> sysViews;
    std::vector<std::string> sysPackages;
    std::vector<CScript> scripts; // first pass (Table/), then second pass (Table/<label>/)
    std::vector<CObjectFile> views;
    std::vector<CObjectFile> units;
};

// Loads one label from Config/. Failures to read are reported as test failures.
CLabelCatalog LoadLabelCatalog(const std::string& label);
std::vector<std::string> ReadNameList(const std::filesystem::path& file, bool trimLeading);

// Upper-cased words of a SQL text: identifiers (with "$", "#" and dots) and numbers;
// string literals and "--" comments are skipped, punctuation separates words.
std::vector<std::string> SqlWords(const std::string& sql);
bool IsSqlName(const std::string& name);
std::string Upper(std::string text);

} // namespace tamrel::test
