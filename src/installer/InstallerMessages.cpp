#include "installer/InstallerMessages.h"

#include "common/MessageService.h"
#include "installer/CatalogOwnerPassword.h"

#include <algorithm>
#include <cctype>

namespace tamrel::installer {

void ShowPlain(const std::string& text) {
    ShowMessage(ScrubCatalogOwnerPassword(text), MsgButtons::Ok, MsgIcon::None);
}

void ShowStop(const std::string& text) {
    ShowMessage(ScrubCatalogOwnerPassword(text), MsgButtons::Ok, MsgIcon::Stop);
}

bool AskYesNoDefaultNo(const std::string& text) {
    Message message{.text = ScrubCatalogOwnerPassword(text),
                    .buttons = MsgButtons::YesNo,
                    .icon = MsgIcon::None,
                    .defaultAnswer = MsgAnswer::No};
    return ShowMessage(message) == MsgAnswer::Yes;
}

std::string JoinBlankLine(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += "\r\n\r\n";
        out += part;
    }
    return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

std::string TrimRight(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string Trim(const std::string& text) {
    std::string right = TrimRight(text);
    size_t start = 0;
    while (start < right.size() && IsSpace(right[start]))
        ++start;
    return right.substr(start);
}

} // namespace tamrel::installer
