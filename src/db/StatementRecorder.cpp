#include "db/StatementRecorder.h"

#include <cctype>

namespace tamrel::db {
namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

size_t SkipSpace(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// True when the word at `i` is `word` (letter case ignored) and ends there.
bool WordAt(const std::string& s, size_t i, const char* word) {
    size_t n = 0;
    for (; word[n]; ++n)
        if (i + n >= s.size() || std::toupper(static_cast<unsigned char>(s[i + n])) != word[n])
            return false;
    return i + n >= s.size() || !IsWordChar(s[i + n]);
}

// The end of the password token at `i`: a quoted name or literal, or a bare word.
size_t TokenEnd(const std::string& s, size_t i) {
    if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const char quote = s[i];
        size_t end = s.find(quote, i + 1);
        return end == std::string::npos ? s.size() : end + 1;
    }
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != ';')
        ++i;
    return i;
}

} // namespace

std::string MaskPasswords(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const bool wordStart = i == 0 || !IsWordChar(sql[i - 1]);
        if (!wordStart || !WordAt(sql, i, "IDENTIFIED")) {
            out += sql[i++];
            continue;
        }
        size_t by = SkipSpace(sql, i + 10);
        if (by == i + 10 || !WordAt(sql, by, "BY")) {
            out += sql[i++];
            continue;
        }
        size_t token = SkipSpace(sql, by + 2);
        if (token == by + 2 || token >= sql.size()) {
            out += sql[i++];
            continue;
        }
        out.append(sql, i, token - i);
        if (WordAt(sql, token, "VALUES")) {
            size_t literal = SkipSpace(sql, token + 6);
            out.append(sql, token, literal - token);
            token = literal;
        }
        out += "********";
        i = TokenEnd(sql, token);
    }
    return out;
}

bool IsQueryStatement(const std::string& sql) {
    size_t i = SkipSpace(sql, 0);
    while (i < sql.size() && sql[i] == '(')
        i = SkipSpace(sql, i + 1);
    return WordAt(sql, i, "SELECT") || WordAt(sql, i, "WITH");
}

} // namespace tamrel::db
