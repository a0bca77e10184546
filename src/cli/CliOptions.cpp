#include "cli/CliOptions.h"

#include "common/HomeDirectory.h"
#include "config/ConfigList.h"

#include <cstdio>
#include <filesystem>

namespace tamrel::cli {

int UsageError(const char* command, const std::string& text) {
    std::fprintf(stderr, "tamrel-config %s: %s\n(see tamrel-config %s --help)\n", command, text.c_str(), command);
    return kExitUsage;
}

bool ListFileExists() {
    AdoptSeedFile();
    std::error_code ec;
    return std::filesystem::exists(HomePath(kConfigListFileName), ec);
}

bool COptions::Parse(const char* command, const Args& args, const std::vector<OptionSpec>& specs) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            m_bHelp = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            m_positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const auto& s : specs)
            if (name == s.name)
                spec = &s;
        if (!spec)
            return UsageError(command, "unknown option --" + name), false;
        if (spec->takesValue && !inlineValue) {
            if (i + 1 >= args.size())
                return UsageError(command, "--" + name + " needs a value"), false;
            value = args[++i];
        } else if (!spec->takesValue && inlineValue) {
            return UsageError(command, "--" + name + " takes no value"), false;
        }
        m_values[name] = value;
    }
    return true;
}

std::string COptions::Value(const std::string& name, const std::string& fallback) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

} // namespace tamrel::cli
