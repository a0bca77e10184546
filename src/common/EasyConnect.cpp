#include "common/EasyConnect.h"

#include <cctype>

namespace tamrel {
namespace {

// The text up to the first of `stops` from `at`; `at` moves behind it.
std::string TakeUntil(const std::string& text, size_t& at, const char* stops) {
    size_t end = text.find_first_of(stops, at);
    if (end == std::string::npos)
        end = text.size();
    std::string part = text.substr(at, end - at);
    at = end;
    return part;
}

bool ParsePort(const std::string& digits, int& port) {
    if (digits.empty() || digits.size() > 5)
        return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    port = std::stoi(digits);
    return port >= 1 && port <= 65535;
}

} // namespace

bool IsEasyConnect(const std::string& text) {
    return text.find_first_of("/:") != std::string::npos && text.find('(') == std::string::npos;
}

bool ParseEasyConnect(const std::string& text, EasyConnect& out) {
    if (!IsEasyConnect(text))
        return false;
    EasyConnect result;
    size_t at = text.rfind("//", 0) == 0 ? 2 : 0;
    if (at < text.size() && text[at] == '[') { // an IPv6 address in brackets
        size_t close = text.find(']', at);
        if (close == std::string::npos)
            return false;
        result.host = text.substr(at + 1, close - at - 1);
        at = close + 1;
    } else {
        result.host = TakeUntil(text, at, ":/");
    }
    if (result.host.empty())
        return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!ParsePort(TakeUntil(text, at, "/"), result.port))
            return false;
        result.portGiven = true;
    }
    if (at < text.size() && text[at] == '/') {
        ++at;
        result.serviceName = TakeUntil(text, at, ":/");
        if (at < text.size() && text[at] == ':') {
            ++at;
            result.serverType = TakeUntil(text, at, "/");
        }
        if (at < text.size() && text[at] == '/') {
            ++at;
            result.instanceName = TakeUntil(text, at, "/:");
        }
    }
    if (at != text.size())
        return false;
    out = result;
    return true;
}

} // namespace tamrel
