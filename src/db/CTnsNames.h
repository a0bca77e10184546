#pragma once
// Reader of tnsnames.ora: net service names in file order.
//
// Entries are "ALIAS[, ALIAS...] = value" starting in column 0, the value a parenthesised
// connect descriptor spread over indented lines (or a one-line value such as an Easy Connect
// string). '#' starts a comment. Names compare without regard to case; the first entry of
// a name wins. "IFILE = path" reads another file in place (relative paths against the
// including file's directory, absolute paths honoured as the Oracle client does); a cycle,
// or nesting deeper than kMaxIncludeDepth, is refused. A file already read is not read
// again, and only regular files of at most kMaxFileSize bytes are read.
// A malformed entry is skipped: reading resumes at the next line that starts an entry.
#include <string>
#include <unordered_set>
#include <vector>

struct CTnsEntry {
    std::string m_strServiceName; // as written in the file
    std::string m_strDescription; // the entry's value text, "(DESCRIPTION = ...)"
    std::string m_strFile;        // the file the entry came from (IFILE includes)
};

class CTnsNames {
public:
    static constexpr int kMaxIncludeDepth = 16;
    // A larger file (or one that never ends, such as a device) is not read.
    static constexpr size_t kMaxFileSize = 4 * 1024 * 1024;

    // True when the file was read; entries of malformed parts are skipped.
    bool Read(const std::string& path);

    // The entry named `name` (case ignored), or nullptr.
    const CTnsEntry* Find(const std::string& name) const;
    // The service names in file order.
    std::vector<std::string> ServiceNames() const;

    int m_nCount = 0;
    std::vector<CTnsEntry> m_entries;
    std::string m_strError;              // why Read returned false, or the first problem met
    std::vector<std::string> m_problems; // every problem met: "file:line: what"

private:
    struct Line {
        std::string text; // without its comment
        int number;
    };
    bool ReadFile(const std::string& path, std::vector<std::string>& openFiles);
    void ParseLines(const std::vector<Line>& lines, const std::string& file, std::vector<std::string>& openFiles);
    bool ParseEntry(const std::vector<Line>& lines, size_t first, const std::string& file,
                    std::vector<std::string>& openFiles, size_t& next);
    void Include(const std::string& target, const std::string& file, int line, std::vector<std::string>& openFiles);
    void AddEntry(const std::string& name, const std::string& value, const std::string& file);
    void NoteProblem(const std::string& problem);

    std::unordered_set<std::string> m_upperNames;
    std::unordered_set<std::string> m_readFiles; // every file read, as FileKey gives it
};
