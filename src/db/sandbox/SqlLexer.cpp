#include "db/sandbox/SqlLexer.h"

#include <cctype>

namespace tamrel::sandbox {
namespace {

bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Skips blanks and comments; returns false on an unterminated block comment.
bool SkipSpace(const std::string& s, size_t& i) {
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (s.compare(i, 2, "--") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t close = s.find("*/", i + 2);
            if (close == std::string::npos)
                return false;
            i = close + 2;
        } else {
            return true;
        }
    }
}

bool ReadQuoted(const std::string& s, size_t& i, char quote, std::string& out) {
    ++i;
    for (;;) {
        if (i >= s.size())
            return false;
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                out += quote;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        out += s[i++];
    }
}

void ReadNumber(const std::string& s, size_t& i, std::string& out) {
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
        if (s[i] == '.' && i + 1 < s.size() && s[i + 1] == '.')
            break; // range operator "1..2"
        out += s[i++];
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && i + 1 < s.size() &&
        (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '-' || s[i + 1] == '+')) {
        out += s[i++];
        out += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            out += s[i++];
    }
}

const char* const kTwoCharOps[] = {"<>", "!=", "^=", "<=", ">=", "||", ":=", "=>", "..", "**"};

} // namespace

std::string ToUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return ToUpper(a) == ToUpper(b);
}

bool Tokenize(const std::string& s, std::vector<Token>& tokens, size_t* badOffset) {
    tokens.clear();
    size_t i = 0;
    auto fail = [&](size_t at) {
        Token end;
        end.begin = end.end = s.size();
        tokens.push_back(end);
        if (badOffset)
            *badOffset = at;
        return false;
    };
    for (;;) {
        if (!SkipSpace(s, i))
            return fail(i);
        Token t;
        t.begin = i;
        if (i >= s.size()) {
            t.end = i;
            tokens.push_back(t);
            return true;
        }
        char c = s[i];
        if (IsIdentStart(c)) {
            while (i < s.size() && IsIdentPart(s[i]))
                ++i;
            t.kind = TokKind::Ident;
            t.text = ToUpper(s.substr(t.begin, i - t.begin));
        } else if (c == '"') {
            t.kind = TokKind::QuotedIdent;
            if (!ReadQuoted(s, i, '"', t.text))
                return fail(t.begin);
        } else if (c == '\'') {
            t.kind = TokKind::String;
            if (!ReadQuoted(s, i, '\'', t.text))
                return fail(t.begin);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            t.kind = TokKind::Number;
            ReadNumber(s, i, t.text);
        } else if (c == ':' && i + 1 < s.size() && (IsIdentPart(s[i + 1]))) {
            ++i;
            while (i < s.size() && IsIdentPart(s[i]))
                ++i;
            t.kind = TokKind::Bind;
            t.text = ToUpper(s.substr(t.begin + 1, i - t.begin - 1));
        } else {
            t.kind = TokKind::Op;
            for (const char* op : kTwoCharOps)
                if (s.compare(i, 2, op) == 0)
                    t.text = op;
            if (t.text.empty()) {
                if (std::string("(),;.=<>+-*/%@|!&^[]{}?~").find(c) == std::string::npos)
                    return fail(i);
                t.text = std::string(1, c);
            }
            i += t.text.size();
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
}

} // namespace tamrel::sandbox
