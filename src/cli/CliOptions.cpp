#include "cli/CliOptions.h"

#include "cli/DbaConnection.h"
#include "cli/DbaPassword.h"
#include "cli/DidYouMean.h"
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
                 command, HomePathUnmade(kConfigListFileName).c_str());
    NoteFailure("no list file " + HomePathUnmade(kConfigListFileName).string() + "; nothing done");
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
    return ObtainDbaPassword(command, options.Value("password-file"), password, user, options.Value("service"));
}

bool ListFileExists() {
    // Without a list or a seed there is nothing to adopt: no lock file, no data folder made.
    if (!HomeFileExists(kConfigListFileName) && !HomeFileExists(kSeedFileName))
        return false;
    if (std::string error; !AdoptSeedFile(&error))
        std::fprintf(stderr, "tamrel-config: %s\n", error.c_str());
    std::error_code ec;
    return std::filesystem::exists(HomePath(kConfigListFileName), ec);
}

namespace {

const OptionSpec* FindSpec(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const auto& s : specs)
        if (name == s.name)
            return &s;
    return nullptr;
}

// "unknown option --servce; did you mean --service?", or where a password comes from.
int UnknownOption(const char* command, const std::string& shown, const std::string& name,
                  const std::vector<OptionSpec>& specs) {
    if (name == "password" && FindSpec(specs, "password-file"))
        return UsageError(command, "there is no --password, as the process list and the shell history would show "
                                   "it; a password comes from " +
                                       PasswordSourcesText(kDbaPasswordVariable, true));
    std::vector<std::string> names;
    for (const auto& s : specs)
        names.emplace_back(s.name);
    names.emplace_back("help");
    const std::string nearest = name.empty() ? std::string() : NearestName(name, names);
    return UsageError(command,
                      "unknown option " + shown + (nearest.empty() ? "" : "; did you mean --" + nearest + "?"));
}

// The short forms of the common options, where the command has the long one.
const char* LongNameOf(char letter) {
    switch (letter) {
    case 'y':
        return "yes";
    case 'q':
        return "quiet";
    case 'j':
        return "jobs";
    default:
        return nullptr;
    }
}

} // namespace

int RequireOptions(const char* command, const COptions& options, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!options.Has(name))
            missing.push_back("--" + name);
    if (missing.empty())
        return kExitSuccess;
    std::string listed = missing[0];
    for (size_t i = 1; i < missing.size(); ++i)
        listed += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return UsageError(command, listed + (missing.size() == 1 ? " is required" : " are required"));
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
        std::string name;
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            name = arg.substr(2);
            if (size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                inlineValue = true;
            }
        } else {
            // -y, -q, -j N and -jN: one letter, a value only where the long form takes one.
            const char* longName = LongNameOf(arg[1]);
            const OptionSpec* shortSpec = longName ? FindSpec(specs, longName) : nullptr;
            if (!shortSpec || (arg.size() > 2 && !shortSpec->takesValue))
                return UnknownOption(command, arg, arg.substr(1), specs), false;
            name = longName;
            if (arg.size() > 2) {
                value = arg.substr(2);
                inlineValue = true;
            }
        }
        const OptionSpec* spec = FindSpec(specs, name);
        if (!spec)
            return UnknownOption(command, "--" + name, name, specs), false;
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
