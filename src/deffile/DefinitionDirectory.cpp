#include "deffile/DefinitionDirectory.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tamrel {
namespace {

DefinitionSearch Failed(int errorCode) {
    DefinitionSearch search;
    search.errorCode = errorCode;
    search.errorText = std::generic_category().message(errorCode);
    errno = errorCode;
    return search;
}

bool IsMatchingRegularFile(const std::filesystem::directory_entry& entry, const std::string& pattern,
                           std::uint64_t& size) {
    if (!MatchFileNamePattern(pattern, entry.path().filename().string()))
        return false;
    std::error_code ec;
    if (!entry.is_regular_file(ec) || ec)
        return false;
    std::uintmax_t bytes = entry.file_size(ec);
    if (ec)
        return false;
    size = bytes;
    return true;
}

} // namespace

std::uint64_t DefinitionSearch::LargestSize() const {
    std::uint64_t largest = 0;
    for (const auto& file : files)
        largest = std::max(largest, file.size);
    return largest;
}

bool MatchFileNamePattern(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point: the last "*" seen.
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

DefinitionSearch FindDefinitionFiles(const std::filesystem::path& directory, const std::string& pattern) {
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec)
        return Failed(ec.value() ? ec.value() : ENOENT);
    DefinitionSearch search;
    for (const std::filesystem::directory_iterator end; it != end;) {
        std::uint64_t size = 0;
        if (IsMatchingRegularFile(*it, pattern, size)) {
            std::string name = it->path().filename().string();
            search.files.push_back({.name = name, .path = directory / name, .size = size});
        }
        it.increment(ec);
        if (ec)
            return Failed(ec.value());
    }
    if (search.files.empty())
        return Failed(ENOENT);
    std::sort(search.files.begin(), search.files.end(),
              [](const DefinitionFileEntry& a, const DefinitionFileEntry& b) { return a.name < b.name; });
    search.ok = true;
    return search;
}

} // namespace tamrel
