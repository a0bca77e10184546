#include "cli/CliOptions.h"

#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/JsonReport.h"
#include "common/HomeDirectory.h"
#include "config/ConfigList.h"
#include "db/DbDriver.h"
#include "installer/InstallerMessages.h"

#include <cstdio>
#include <filesystem>

namespace tamrel::cli {

int UsageError(const char* command, const std::string& text) {
    std::fprintf(stderr, "tamrel-config %s: %s\n(see tamrel-config %s --help)\n", command, text.c_str(), command);
    NoteFailure(text);
    return kExitUsage;
}

int NoListFile(const char* command) {
    std::fprintf(stderr,
                 "tamrel-config %s: no list file %s; nothing done (add a database with tamrel-config install "
                 "--service S ..., see tamrel-config install --help)\n",
                 command, HomePath(kConfigListFileName).c_str());
    NoteFailure("no list file " + HomePath(kConfigListFileName).string() + "; nothing done");
    return kExitNothingDone;
}

bool ConfigFolderComplete(const char* command) {
    namespace fs = std::filesystem;
    const fs::path folder = HomePath("./Config");
    std::error_code ec;
    const bool installed = CurrentHomeLayout().kind == HomeKind::Installed;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "tamrel-config %s: the catalog folder %s is missing; %s\n", command, folder.c_str(),
                     installed ? "the installation is incomplete: install the package again"
                               : "put the Config folder of this build beside the program or set TAMREL_HOME to "
                                 "the folder that holds it");
        NoteFailure("the catalog folder " + folder.string() + " is missing");
        return false;
    }
    for (const char* part : {"mr.od", "Table", "View", "PLSQL"}) {
        if (!fs::exists(folder / part, ec)) {
            std::fprintf(stderr,
                         "tamrel-config %s: the catalog folder %s is incomplete (no %s); copy the whole Config "
                         "folder of this build there again\n",
                         command, folder.c_str(), part);
            NoteFailure("the catalog folder " + folder.string() + " is incomplete (no " + part + ")");
            return false;
        }
    }
    return true;
}

bool ChooseAuthMode(const COptions& options, const std::string& user, int& authMode) {
    if (!options.Has("mode")) {
        authMode = installer::EqualsNoCase(user, "SYS") ? 1 : 0;
        return true;
    }
    return ParseAuthMode(options.Value("mode"), authMode);
}

bool ChooseAccount(const char* command, const COptions& options, std::string& user, int& authMode) {
    const bool external = options.Has("external-auth");
    if (external && (options.Has("user") || options.Has("password-file"))) {
        UsageError(command, "--external-auth takes the account and its password from the wallet: give neither "
                            "--user nor --password-file with it");
        return false;
    }
    user = external ? db::kExternalUser : options.Value("user", "SYS");
    if (!ChooseAuthMode(options, user, authMode)) {
        UsageError(command, "--mode takes default or sysdba");
        return false;
    }
    return true;
}

bool ObtainAccountPassword(const char* command, const COptions& options, const std::string& user,
                           std::string& password) {
    password.clear();
    if (user == db::kExternalUser)
        return true;
    return ObtainDbaPassword(command, options.Value("password-file"), password);
}

bool ListFileExists() {
    if (std::string error; !AdoptSeedFile(&error))
        std::fprintf(stderr, "tamrel-config: %s\n", error.c_str());
    std::error_code ec;
    return std::filesystem::exists(HomePath(kConfigListFileName), ec);
}

bool COptions::Parse(const char* command, const Args& args, const std::vector<OptionSpec>& specs) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            m_positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            m_bHelp = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0)
            return UsageError(command, "unknown option " + arg), false;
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
        if (m_values.count(name))
            return UsageError(command, "--" + name + " given twice; give it once"), false;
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
