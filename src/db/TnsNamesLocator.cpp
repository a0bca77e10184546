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
    auto addDir = [&](const std::string& dir, const char* under) {
        if (!dir.empty())
            candidates.push_back(fs::path(dir) / under / "tnsnames.ora");
    };
    addDir(Env("TNS_ADMIN"), "");
    addDir(Env("ORACLE_BASE_HOME"), "network/admin");
    addDir(Env("ORACLE_HOME"), "network/admin");
    addDir(clientLibraryDir, "network/admin");
#ifndef _WIN32
    candidates.push_back("/etc/tnsnames.ora");
    candidates.push_back("/var/opt/oracle/tnsnames.ora");
    if (std::string home = Env("HOME"); !home.empty())
        candidates.push_back(fs::path(home) / ".tnsnames.ora");
#endif
    return candidates;
}

} // namespace

std::string FindClientTnsNamesFile(const std::string& clientLibraryDir) {
    for (const auto& candidate : Candidates(clientLibraryDir)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return "";
}

} // namespace tamrel::db
