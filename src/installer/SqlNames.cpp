#include "installer/SqlNames.h"

#include <cctype>

namespace tamrel {
namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool IsSimpleSqlName(const std::string& name) {
    if (name.empty() || !IsAsciiLetter(name[0]))
        return false;
    for (char c : name)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '$' && c != '#')
            return false;
    return true;
}

bool ExactSqlIdentifier(const std::string& name, std::string& text) {
    text.clear();
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c == '"' || c < 0x20 || c == 0x7f)
            return false;
    bool upper = IsSimpleSqlName(name);
    for (char c : name)
        upper = upper && !(c >= 'a' && c <= 'z');
    text = upper ? name : "\"" + name + "\"";
    return true;
}

std::string PrintableLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

bool IsTablespaceSize(const std::string& size) {
    size_t digits = 0;
    while (digits < size.size() && IsAsciiDigit(size[digits]))
        ++digits;
    if (digits == 0 || digits > 12)
        return false;
    if (digits == size.size())
        return true;
    if (digits + 1 != size.size())
        return false;
    char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(size[digits])));
    return unit == 'K' || unit == 'M' || unit == 'G' || unit == 'T';
}

bool IsQuotableDatafilePath(const std::string& path) {
    if (path.empty())
        return false;
    for (char c : path)
        if (c == '\'' || static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

bool IsAbsoluteServerPath(const std::string& path) {
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        return true;
    return !path.empty() && path[0] == '/';
}

bool IsAsmFileName(const std::string& name) {
    if (name.size() < 2 || name[0] != '+' || !IsAsciiLetter(name[1]))
        return false;
    size_t i = 2;
    while (i < name.size() && (IsAsciiLetter(name[i]) || IsAsciiDigit(name[i]) || name[i] == '_'))
        ++i;
    if (i == name.size())
        return true;
    return (name[i] == '/' || name[i] == '\\') && i + 1 < name.size();
}

bool IsDatafileName(const std::string& name) {
    return IsAbsoluteServerPath(name) || IsAsmFileName(name);
}

} // namespace tamrel
