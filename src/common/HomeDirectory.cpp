#include "common/HomeDirectory.h"

#include <cstdlib>
#include <system_error>

namespace tamrel {

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path HomeDirectory() {
    // Read each time: tests point it at a fresh folder per case.
    if (const char* home = std::getenv("TAMREL_HOME"); home && *home)
        return std::filesystem::path(home);
    return ProgramDirectory();
}

std::filesystem::path HomePath(const std::string& relative) {
    std::string rest = relative;
    while (rest.rfind("./", 0) == 0)
        rest.erase(0, 2);
    return HomeDirectory() / rest;
}

} // namespace tamrel
