#include "db/SqlNetFile.h"

#include "db/TnsNamesLocator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamrel::db {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

// The file without its comments, on one line.
std::string ReadWithoutComments(const std::string& path) {
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line))
        text += line.substr(0, line.find('#')) + ' ';
    return text;
}

// The value after `keyword` and its '=' from `from` on, up to the closing parenthesis.
std::string ValueAfter(const std::string& text, const std::string& upper, const std::string& keyword, size_t from) {
    size_t at = upper.find(keyword, from);
    if (at == std::string::npos)
        return {};
    at = text.find('=', at + keyword.size());
    if (at == std::string::npos)
        return {};
    size_t end = text.find(')', at);
    std::string value = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    const size_t first = value.find_first_not_of(" \t\"");
    const size_t last = value.find_last_not_of(" \t\"");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

} // namespace

std::string FindClientSqlNetFile(const std::string& clientLibraryDir) {
    for (const std::string& dir : ClientNetworkAdminDirs(clientLibraryDir)) {
        std::error_code ec;
        const fs::path candidate = fs::path(dir) / "sqlnet.ora";
        if (fs::is_regular_file(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return {};
}

std::string SqlNetWalletDirectory(const std::string& sqlnetPath) {
    const std::string text = ReadWithoutComments(sqlnetPath);
    const std::string upper = Upper(text);
    // The parameter starts a line in the file; ENCRYPTION_WALLET_LOCATION is another one.
    for (size_t at = upper.find("WALLET_LOCATION"); at != std::string::npos;
         at = upper.find("WALLET_LOCATION", at + 1)) {
        if (at > 0 && upper[at - 1] != ' ' && upper[at - 1] != '\t')
            continue;
        return ValueAfter(text, upper, "DIRECTORY", at);
    }
    return {};
}

} // namespace tamrel::db
