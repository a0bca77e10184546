#include "db/TnsNamesSyntax.h"

#include <cctype>

namespace tamrel::tns {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters of an alias or a keyword: letters, digits and the punctuation names use.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Index just behind the quoted part that starts at `at` (the line's end when unclosed).
size_t SkipQuoted(const std::string& text, size_t at) {
    size_t close = text.find(text[at], at + 1);
    return close == std::string::npos ? text.size() : close + 1;
}

void SkipBlanks(const std::string& text, size_t& at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
}

bool ParseName(const std::string& text, size_t& at, std::string* name) {
    size_t start = at;
    while (at < text.size() && IsNameChar(text[at]))
        ++at;
    if (name)
        *name = text.substr(start, at - start);
    return at > start;
}

bool ParseGroup(const std::string& text, size_t& at, int depth);

// A plain value: a quoted string or a run of characters other than parentheses.
bool ParsePlainValue(const std::string& text, size_t& at) {
    size_t start = at;
    while (at < text.size() && text[at] != '(' && text[at] != ')') {
        if (text[at] == '"' || text[at] == '\'') {
            size_t close = text.find(text[at], at + 1);
            if (close == std::string::npos)
                return false;
            at = close + 1;
        } else {
            ++at;
        }
    }
    return at > start;
}

// "(KEYWORD = value)" or "(KEYWORD = (..)(..))".
bool ParseGroup(const std::string& text, size_t& at, int depth) {
    if (depth > 64 || at >= text.size() || text[at] != '(')
        return false;
    ++at;
    SkipBlanks(text, at);
    if (!ParseName(text, at, nullptr))
        return false;
    SkipBlanks(text, at);
    if (at >= text.size() || text[at] != '=')
        return false;
    ++at;
    SkipBlanks(text, at);
    if (at < text.size() && text[at] == '(') {
        while (at < text.size() && text[at] == '(') {
            if (!ParseGroup(text, at, depth + 1))
                return false;
            SkipBlanks(text, at);
        }
    } else if (!ParsePlainValue(text, at)) {
        return false;
    }
    SkipBlanks(text, at);
    if (at >= text.size() || text[at] != ')')
        return false;
    ++at;
    return true;
}

} // namespace

std::string StripComment(const std::string& line) {
    for (size_t at = 0; at < line.size();) {
        if (line[at] == '"' || line[at] == '\'') {
            at = SkipQuoted(line, at);
        } else if (line[at] == '#') {
            return line.substr(0, at);
        } else {
            ++at;
        }
    }
    return line;
}

bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

bool ParseEntryHeader(const std::string& line, std::vector<std::string>& names, std::string& rest) {
    names.clear();
    size_t at = 0;
    for (;;) {
        std::string name;
        if (!ParseName(line, at, &name))
            return false;
        names.push_back(name);
        SkipBlanks(line, at);
        if (at < line.size() && line[at] == ',') {
            ++at;
            SkipBlanks(line, at);
            continue;
        }
        break;
    }
    if (at >= line.size() || line[at] != '=')
        return false;
    rest = line.substr(at + 1);
    return true;
}

int ParenBalance(const std::string& text, int& minDepth) {
    int depth = 0;
    minDepth = 0;
    for (size_t at = 0; at < text.size();) {
        char c = text[at];
        if (c == '"' || c == '\'') {
            at = SkipQuoted(text, at);
            continue;
        }
        if (c == '(')
            ++depth;
        if (c == ')' && --depth < minDepth)
            minDepth = depth;
        ++at;
    }
    return depth;
}

bool IsWellFormedDescriptor(const std::string& value) {
    size_t at = 0;
    SkipBlanks(value, at);
    if (at >= value.size())
        return false;
    while (at < value.size()) {
        if (!ParseGroup(value, at, 0))
            return false;
        SkipBlanks(value, at);
    }
    return true;
}

std::string CollapseBlanks(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        char c = text[at];
        if (c == '"' || c == '\'') {
            size_t end = SkipQuoted(text, at);
            out.append(text, at, end - at);
            at = end;
        } else if (IsSpace(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            ++at;
        } else {
            out += c;
            ++at;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace tamrel::tns
