#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace odtool {
namespace {
std::string g_strProgramName = "odtool";
}

void SetProgramName(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    name = name.substr(name.find_last_of('/') + 1);
    if (!name.empty())
        g_strProgramName = name;
}

const std::string& ProgramName() {
    return g_strProgramName;
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", g_strProgramName.c_str(), text.c_str());
    return 1;
}

int Usage(const std::string& text) {
    std::fprintf(stderr, "%s: %s (%s --help shows the usage)\n", g_strProgramName.c_str(), text.c_str(),
                 g_strProgramName.c_str());
    return 2;
}

bool SplitArgs(const Args& args, const std::vector<std::string>& known, std::vector<std::string>& positional,
               std::vector<std::string>& options, std::string& unknown) {
    for (const auto& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            if (std::find(known.begin(), known.end(), arg) == known.end()) {
                unknown = arg;
                return false;
            }
            options.push_back(arg);
        } else {
            positional.push_back(arg);
        }
    }
    return true;
}

std::string SystemText(int errorCode) {
    return std::generic_category().message(errorCode);
}

} // namespace odtool
