#include "db/sandbox/DictionaryFacts.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tamrel::sandbox {

extern const char* const kDictionaryFactsText;

namespace {

struct Release {
    const char* name;
    int code;
};
constexpr Release kReleases[] = {{"7.3", 73},   {"8.0", 80},   {"8.1", 81},   {"9.0", 90},   {"9.2", 92},
                                 {"10.1", 101}, {"10.2", 102}, {"11.1", 111}, {"11.2", 112}, {"12.1", 121},
                                 {"12.2", 122}, {"18", 180},   {"19", 190},   {"21", 210},   {"23", 230}};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return out;
        from = tab + 1;
    }
}

std::string Field(const std::string& text) {
    return text == "-" ? std::string() : text;
}

struct Table {
    std::vector<DictionaryFact> facts;
    std::vector<std::string> errors;
};

Table Read() {
    Table t;
    std::istringstream in(kDictionaryFactsText);
    std::string line;
    int number = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        auto f = SplitTabs(line);
        auto bad = [&](const std::string& why) { t.errors.push_back("line " + std::to_string(number) + ": " + why); };
        if (f.size() < 7) {
            bad("fewer than seven fields");
            continue;
        }
        DictionaryFact fact;
        fact.kind = f[0];
        fact.object = f[1];
        fact.name = Field(f[2]);
        fact.type = Field(f[3]);
        fact.first = ReleaseCode(f[4]);
        fact.last = f[5] == "-" ? 0 : ReleaseCode(f[5]);
        fact.source = f[6] == "unverified" ? std::string() : f[6];
        fact.note = f.size() > 7 ? f[7] : std::string();
        fact.line = number;
        if (fact.first < 0 || fact.last < 0)
            bad("a release that is not one of the table's");
        else if (fact.last != 0 && fact.last < fact.first)
            bad("last release before the first");
        else if (fact.Verified() && fact.source.rfind("https://", 0) != 0 && fact.source.rfind("http://", 0) != 0)
            bad("a source that is not an address");
        else if (fact.kind == "column" && fact.name.empty())
            bad("a column fact without the column's name");
        else
            t.facts.push_back(std::move(fact));
    }
    return t;
}

const Table& TheTable() {
    static const Table table = Read();
    return table;
}

} // namespace

const std::vector<DictionaryFact>& DictionaryFacts() {
    return TheTable().facts;
}

const std::vector<std::string>& DictionaryFactErrors() {
    return TheTable().errors;
}

int ReleaseCode(std::string_view release) {
    for (const auto& r : kReleases)
        if (release == r.name)
            return r.code;
    return -1;
}

std::string ReleaseName(int code) {
    for (const auto& r : kReleases)
        if (code == r.code)
            return r.name;
    return std::to_string(code);
}

const std::vector<int>& KnownReleaseCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> out;
        for (const auto& r : kReleases)
            out.push_back(r.code);
        return out;
    }();
    return codes;
}

std::string SysObjectName(std::string_view publicName) {
    if (publicName.rfind("V$", 0) == 0)
        return "V_$" + std::string(publicName.substr(2));
    if (publicName.rfind("GV$", 0) == 0)
        return "GV_$" + std::string(publicName.substr(3));
    return std::string(publicName);
}

ColumnType ParseColumnType(std::string_view written) {
    ColumnType t;
    std::string text(written);
    size_t paren = text.find('(');
    std::string base = text.substr(0, paren);
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back())))
        base.pop_back();
    t.base = base;
    if (paren == std::string::npos)
        return t;
    // "RAW(4 | 8)" is an address: 4 or 8 bytes by platform; the wider counts.
    int width = 0;
    int current = 0;
    for (size_t i = paren + 1; i < text.size() && text[i] != ')'; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            current = current * 10 + (text[i] - '0');
        } else {
            width = std::max(width, current);
            current = 0;
            if (text[i] == ',') // NUMBER(p,s): the precision only
                break;
        }
    }
    t.width = std::max(width, current);
    return t;
}

} // namespace tamrel::sandbox
