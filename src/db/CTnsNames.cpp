#include "db/CTnsNames.h"

#include "db/TnsNamesSyntax.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace tamrel::tns;

namespace {

std::string Upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

// Line breaks LF, CR LF or a lone CR; a UTF-8 byte order mark is dropped.
std::vector<std::string> SplitLines(std::string content) {
    if (content.rfind("\xEF\xBB\xBF", 0) == 0)
        content.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    for (size_t at = 0; at < content.size(); ++at) {
        char c = content[at];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && at + 1 < content.size() && content[at + 1] == '\n')
                ++at;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string FileKey(const std::string& path) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(path, ec);
    if (ec)
        key = fs::absolute(path, ec);
    return key.string();
}

bool StartsEntry(const std::string& line) {
    std::vector<std::string> names;
    std::string rest;
    return ParseEntryHeader(line, names, rest);
}

template <typename Lines> size_t SkipBlankLines(const Lines& lines, size_t at) {
    while (at < lines.size() && IsBlank(lines[at].text))
        ++at;
    return at;
}

// A line of a value: indented, or in column 0 only when it opens or closes a group.
bool ContinuesValue(const std::string& line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '(' || line[0] == ')');
}

} // namespace

bool CTnsNames::Read(const std::string& path) {
    m_nCount = 0;
    m_entries.clear();
    m_strError.clear();
    m_problems.clear();
    m_upperNames.clear();
    m_readFiles.clear();
    std::vector<std::string> openFiles;
    if (!ReadFile(path, openFiles)) {
        m_strError = "cannot read " + path;
        return false;
    }
    m_nCount = static_cast<int>(m_entries.size());
    return true;
}

const CTnsEntry* CTnsNames::Find(const std::string& name) const {
    const std::string wanted = Upper(name);
    for (const auto& entry : m_entries)
        if (Upper(entry.m_strServiceName) == wanted)
            return &entry;
    return nullptr;
}

std::vector<std::string> CTnsNames::ServiceNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_entries)
        names.push_back(entry.m_strServiceName);
    return names;
}

bool CTnsNames::ReadFile(const std::string& path, std::vector<std::string>& openFiles) {
    // Only a regular file: an IFILE naming a device, a pipe or a folder would otherwise
    // read forever or block the reader.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string content;
    char chunk[65536];
    while (content.size() <= kMaxFileSize && in.read(chunk, sizeof chunk).gcount() > 0)
        content.append(chunk, static_cast<size_t>(in.gcount()));
    if (content.size() > kMaxFileSize) {
        NoteProblem(path + ": larger than " + std::to_string(kMaxFileSize) + " bytes, not read");
        return false;
    }
    m_readFiles.insert(FileKey(path));
    std::vector<Line> lines;
    int number = 0;
    for (const auto& text : SplitLines(std::move(content)))
        lines.push_back({StripComment(text), ++number});
    openFiles.push_back(FileKey(path));
    ParseLines(lines, path, openFiles);
    openFiles.pop_back();
    return true;
}

void CTnsNames::ParseLines(const std::vector<Line>& lines, const std::string& file,
                           std::vector<std::string>& openFiles) {
    size_t at = 0;
    while (at < lines.size()) {
        if (IsBlank(lines[at].text)) {
            ++at;
            continue;
        }
        size_t next = at + 1;
        if (!ParseEntry(lines, at, file, openFiles, next)) {
            NoteProblem(file + ":" + std::to_string(lines[at].number) + ": malformed entry skipped");
            next = at + 1;
            while (next < lines.size() && !StartsEntry(lines[next].text))
                ++next;
        }
        at = next;
    }
}

// Reads the entry whose header is on line `first`; `next` gets the line behind it.
bool CTnsNames::ParseEntry(const std::vector<Line>& lines, size_t first, const std::string& file,
                           std::vector<std::string>& openFiles, size_t& next) {
    std::vector<std::string> names;
    std::string rest;
    if (!ParseEntryHeader(lines[first].text, names, rest))
        return false;
    size_t at = first;
    if (IsBlank(rest)) { // the value starts on a following line
        at = SkipBlankLines(lines, first + 1);
        if (at >= lines.size() || !ContinuesValue(lines[at].text))
            return false;
        rest = lines[at].text;
    }
    std::string value = CollapseBlanks(rest);
    if (value.empty())
        return false;
    if (value[0] == '(') {
        std::string descriptor;
        int depth = 0;
        for (;;) {
            int lowest = 0;
            int change = ParenBalance(rest, lowest);
            if (depth + lowest < 0)
                return false;
            depth += change;
            descriptor += rest + ' ';
            if (depth == 0)
                break;
            at = SkipBlankLines(lines, at + 1);
            if (at >= lines.size() || !ContinuesValue(lines[at].text))
                return false;
            rest = lines[at].text;
        }
        if (!IsWellFormedDescriptor(descriptor))
            return false;
        value = CollapseBlanks(descriptor);
    } else if (value.find_first_of("()") != std::string::npos) {
        return false;
    }
    next = at + 1;
    if (names.size() == 1 && Upper(names[0]) == "IFILE")
        Include(Unquote(value), file, lines[first].number, openFiles);
    else
        for (const auto& name : names)
            AddEntry(name, value, file);
    return true;
}

void CTnsNames::Include(const std::string& target, const std::string& file, int line,
                        std::vector<std::string>& openFiles) {
    const std::string where = file + ":" + std::to_string(line) + ": IFILE " + target;
    fs::path path(target);
    if (path.is_relative())
        path = fs::path(file).parent_path() / path;
    const std::string key = FileKey(path.string());
    if (std::find(openFiles.begin(), openFiles.end(), key) != openFiles.end()) {
        NoteProblem(where + " refused: it includes itself");
        return;
    }
    // A file read once already added all its names (the first entry of a name wins), so
    // reading it again adds nothing; skipping it keeps files that include one another
    // many times over from multiplying the work.
    if (m_readFiles.count(key) != 0)
        return;
    if (static_cast<int>(openFiles.size()) > kMaxIncludeDepth) {
        NoteProblem(where + " refused: includes nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
        return;
    }
    if (!ReadFile(path.string(), openFiles))
        NoteProblem(where + " cannot be read");
}

void CTnsNames::AddEntry(const std::string& name, const std::string& value, const std::string& file) {
    if (!m_upperNames.insert(Upper(name)).second)
        return; // the first entry of a name wins
    m_entries.push_back({.m_strServiceName = name, .m_strDescription = value, .m_strFile = file});
}

void CTnsNames::NoteProblem(const std::string& problem) {
    if (m_strError.empty())
        m_strError = problem;
    m_problems.push_back(problem);
}
