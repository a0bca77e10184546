#include "db/sandbox/DictionaryColumns.h"

#include "db/sandbox/DictionaryFacts.h"

#include <map>

namespace tamrel::sandbox {
namespace {

// The column facts of each view, in the table's order, by the sandbox's view name.
const std::map<std::string, std::vector<const DictionaryFact*>, std::less<>>& ColumnsByView() {
    static const auto index = [] {
        std::map<std::string, std::vector<const DictionaryFact*>, std::less<>> out;
        for (const auto& f : DictionaryFacts())
            if (f.kind == "column")
                out[SysObjectName(f.object)].push_back(&f);
        return out;
    }();
    return index;
}

} // namespace

bool ReleaseColumns(std::string_view view, int code, std::vector<std::string>& out) {
    const auto& index = ColumnsByView();
    auto it = index.find(view);
    if (it == index.end())
        return false;
    for (const DictionaryFact* f : it->second) {
        if (!f->HoldsOn(code))
            continue;
        // A column whose width changed has one fact per range; it is listed once.
        bool listed = false;
        for (const auto& c : out)
            listed = listed || c == f->name;
        if (!listed)
            out.push_back(f->name);
    }
    return true;
}

bool ColumnKnown(std::string_view view, std::string_view column) {
    const auto& index = ColumnsByView();
    auto it = index.find(view);
    if (it == index.end())
        return false;
    for (const DictionaryFact* f : it->second)
        if (f->name == column)
            return true;
    return false;
}

std::string ColumnTypeOn(std::string_view view, std::string_view column, int code) {
    const auto& index = ColumnsByView();
    auto it = index.find(view);
    if (it == index.end())
        return {};
    for (const DictionaryFact* f : it->second)
        if (f->name == column && f->HoldsOn(code))
            return f->type;
    return {};
}

} // namespace tamrel::sandbox
