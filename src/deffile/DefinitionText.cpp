#include "deffile/DefinitionText.h"

namespace tamrel {

bool IsDefinitionSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimTrailingSpace(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsDefinitionSpace(text[end - 1]))
        --end;
    text.resize(end);
}

void TrimLeadingSpace(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsDefinitionSpace(text[begin]))
        ++begin;
    text.erase(0, begin);
}

void ToUpperAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void StripStatementTerminators(std::string& text, bool semicolons) {
    for (;;) {
        TrimTrailingSpace(text);
        if (text.empty())
            return;
        char last = text.back();
        if (last != '/' && !(semicolons && last == ';'))
            return;
        text.pop_back();
    }
}

std::string ObjectNameFromFileName(const std::string& fileName) {
    std::size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(0, dot);
}

void ReplaceCrLfWithLf(std::string& text) {
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n')
            continue;
        text[out++] = text[in];
    }
    text.resize(out);
}

} // namespace tamrel
