#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace odtool {

int Fail(const std::string& text) {
    std::fprintf(stderr, "odtool: %s\n", text.c_str());
    return 1;
}

int Usage(const std::string& text) {
    std::fprintf(stderr, "odtool: %s (odtool --help shows the usage)\n", text.c_str());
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
