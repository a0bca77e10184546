// tamrel-config: the headless front end on the same core as the desktop program.
#include "cli/Commands.h"
#include "cli/DidYouMean.h"
#include "cli/JsonReport.h"
#include "cli/RunContext.h"
#include "common/HomeDirectory.h"
#include "common/ProcessSecrets.h"
#if __has_include("common/Version.h")
#include "common/Version.h" // TAMREL_VERSION; older build files define it on the command line
#endif
#include "db/DbDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    const char* name;
    int (*run)(const tamrel::cli::Args&);
    const char* summary;
    bool connects = false; // says so when the sandbox stands in for a client that did not load
};

const Command kCommands[] = {
    {"list", tamrel::cli::CmdList, "show the configured databases"},
    {"remove", tamrel::cli::CmdRemove, "remove databases from the list"},
    {"install", tamrel::cli::CmdInstall, "install or upgrade the catalog in one database", true},
    {"batch", tamrel::cli::CmdBatch, "upgrade the catalog in every configured database"},
    {"info", tamrel::cli::CmdInfo, "show a database's server and installed catalog version", true},
    {"check", tamrel::cli::CmdCheck, "find what would stop an installation, changing nothing", true},
    {"verify", tamrel::cli::CmdVerify, "compare a database's catalog with the shipped one", true},
    {"repair", tamrel::cli::CmdRepair, "mend what verify finds in a current catalog, losing no row", true},
    {"status", tamrel::cli::CmdStatus, "verify every configured database, one line each"},
    {"uninstall", tamrel::cli::CmdUninstall, "remove the catalog from a database", true},
    {"passwd", tamrel::cli::CmdPasswd, "change a listed database's stored credential, tried first", true},
    {"secrets", tamrel::cli::CmdSecrets, "move the list's scrambled passwords into the desktop keyring"},
    {"services", tamrel::cli::CmdServices, "list the net service names the client knows"},
    {"doctor", tamrel::cli::CmdDoctor, "tell which Oracle client and files a run would use, and what is missing"},
    {"sandbox", tamrel::cli::CmdSandbox, "administer the built-in simulated databases"},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: tamrel-config COMMAND [OPTIONS]\n\n"
                      "Prepares Oracle databases for Tamrel: installs or upgrades its catalog.\n\ncommands:\n");
    for (const auto& c : kCommands)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "  %-10s %s\n", "help", "a command's options and examples: help COMMAND");
    std::fprintf(out,
                 "\n  --version  print the version, the home and catalog folders and the database driver\n"
                 "  --help, -h this text; COMMAND --help (or help COMMAND) for a command's options\n\n"
                 "short options: -h --help, -y --yes, -q --quiet, -j N --jobs N (where a command has them)\n\n"
                 "environment:\n"
                 "  TAMREL_HOME                    the home directory: list file, Config/, Sandbox/\n"
                 "                                 (default: the program's folder; installed in a\n"
                 "                                 prefix, $XDG_DATA_HOME/tamrel or ~/.local/share/tamrel)\n"
                 "  TAMREL_DRIVER                  oci or sandbox (default: the Oracle client when it\n"
                 "                                 loads, else the built-in sandbox)\n"
                 "  TAMREL_DBA_PASSWORD            the administrator's password of install, info,\n"
                 "                                 check, verify, uninstall and passwd\n"
                 "  TAMREL_CATALOG_OWNER_PASSWORD  the catalog owner's password (16 characters of A-Z,\n"
                 "                                 0-9, _; a built-in default when unset)\n"
                 "  TAMREL_CATALOG_OWNER_PASSWORD_FILE\n"
                 "                                 a private file whose first line is that password (under\n"
                 "                                 systemd also the credential catalog-owner-password)\n"
                 "  TNS_ADMIN                      the folder of tnsnames.ora\n"
                 "  TAMREL_SANDBOX_LATENCY_MS      a delay per sandbox round trip, to watch a run\n"
                 "  TAMREL_SANDBOX_WALLET_PASSWORD the password sandbox wallet add stores for an account\n\n"
                 "examples:\n"
                 "  tamrel-config services\n"
                 "  tamrel-config install --service ORA10G --default-tablespace USERS --temporary-tablespace TEMP\n"
                 "  tamrel-config batch --jobs 4\n\n"
                 "exit codes: 0 success, 1 a database failed, 2 usage error, 3 nothing could be done,\n"
                 "            128 + the signal's number when stopped by one (130 Ctrl-C, 143 SIGTERM)\n");
}

// Every command's end: with --json, an error object when the command printed none.
int Finish(int exitCode) {
    tamrel::cli::FinishJsonRun(exitCode);
    return exitCode;
}

void PrintVersion() {
    tamrel::db::IDriver& driver = tamrel::db::ActiveDriver();
    const tamrel::HomeLayout layout = tamrel::CurrentHomeLayout();
    std::printf("tamrel-config %s\nhome: %s (%s)\ncatalog: %s\ndriver: %s\n", TAMREL_VERSION, layout.home.c_str(),
                tamrel::HomeKindName(layout.kind), layout.catalog.c_str(), driver.Name());
    if (!tamrel::db::IsSandboxActive()) {
        std::string version = driver.ClientVersion(), library = driver.LibraryPath();
        std::printf("client: %s\nlibrary: %s\n", version.empty() ? "unknown" : version.c_str(),
                    library.empty() ? "not loaded" : library.c_str());
    }
}

const Command* FindCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// A mistyped command or top-level option: the nearest known one and where to look, not the
// whole usage, which would push the mistake out of view.
int UnknownCommand(const std::string& name) {
    std::vector<std::string> names = {"help", "--help", "--version"};
    for (const auto& c : kCommands)
        names.emplace_back(c.name);
    const std::string nearest = tamrel::cli::NearestName(name, names);
    const std::string what = (name.rfind('-', 0) == 0 ? "unknown option '" : "unknown command '") + name + "'";
    std::fprintf(stderr, "tamrel-config: %s%s\n(see tamrel-config --help)\n", what.c_str(),
                 nearest.empty() ? "" : ("; did you mean '" + nearest + "'?").c_str());
    tamrel::cli::NoteFailure(what);
    return 2;
}

// tamrel-config help [COMMAND]: the usage, or the command's own --help.
int RunHelp(const tamrel::cli::Args& args) {
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (args.size() > 1) {
        std::fprintf(stderr, "tamrel-config help: one COMMAND at a time\n(see tamrel-config --help)\n");
        tamrel::cli::NoteFailure("help takes one COMMAND");
        return 2;
    }
    if (const Command* c = FindCommand(args[0]))
        return c->run({"--help"});
    return UnknownCommand(args[0]);
}

bool WantsHelp(const tamrel::cli::Args& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

} // namespace

int main(int argc, char** argv) {
    // Administrators' passwords pass through this process: no core file shows them.
    tamrel::MakeProcessUndumpable();
    tamrel::cli::Args args(argv + std::min(argc, 2), argv + argc);
    tamrel::cli::SetJsonRun(std::find(args.begin(), args.end(), "--json") != args.end());
    tamrel::cli::SetCommandLine(std::vector<std::string>(argv, argv + argc));
    // Before anything else: a misspelt driver must not fall back to the sandbox.
    if (std::string error = tamrel::db::DriverSettingError(); !error.empty()) {
        std::fprintf(stderr, "tamrel-config: %s\n", error.c_str());
        tamrel::cli::NoteFailure(error);
        return Finish(2);
    }
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(name, "help") == 0)
        return Finish(RunHelp(args));
    if (std::strcmp(name, "--version") == 0) {
        PrintVersion();
        tamrel::cli::AnnounceSandboxByDefault();
        return 0;
    }
    for (const auto& c : kCommands)
        if (std::strcmp(name, c.name) == 0) {
            // Said before a password is asked for; batch refuses such a sandbox itself.
            if (c.connects && !WantsHelp(args))
                tamrel::cli::AnnounceSandboxByDefault();
            return Finish(c.run(args));
        }
    return Finish(UnknownCommand(name));
}
