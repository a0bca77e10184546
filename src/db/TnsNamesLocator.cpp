#include "db/TnsNamesLocator.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tamrel::db {

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<fs::path> Candidates(const std::string& clientLibraryDir) {
    std::vector<fs::path> candidates;
    for (const std::string& dir : ClientNetworkAdminDirs(clientLibraryDir))
        candidates.push_back(fs::path(dir) / "tnsnames.ora");
#ifndef _WIN32
    candidates.push_back("/etc/tnsnames.ora");
    candidates.push_back("/var/opt/oracle/tnsnames.ora");
    if (std::string home = Env("HOME"); !home.empty())
        candidates.push_back(fs::path(home) / ".tnsnames.ora");
#endif
    return candidates;
}

} // namespace

std::vector<std::string> ClientNetworkAdminDirs(const std::string& clientLibraryDir) {
    std::vector<std::string> dirs;
    auto add = [&](const std::string& dir, const char* under) {
        if (!dir.empty())
            dirs.push_back((fs::path(dir) / under).string());
    };
    add(Env("TNS_ADMIN"), "");
    add(Env("ORACLE_BASE_HOME"), "network/admin");
    add(Env("ORACLE_HOME"), "network/admin");
    add(clientLibraryDir, "network/admin");
    return dirs;
}

std::string FindClientTnsNamesFile(const std::string& clientLibraryDir) {
    for (const auto& candidate : Candidates(clientLibraryDir)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return "";
}

} // namespace tamrel::db
