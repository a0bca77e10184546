// tamrel-config: the headless front end on the same core as the desktop program.
#include "cli/Commands.h"
#include "db/DbDriver.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(const tamrel::cli::Args&);
    const char* summary;
};

const Command kCommands[] = {
    {"list", tamrel::cli::CmdList, "show the configured databases"},
    {"remove", tamrel::cli::CmdRemove, "remove databases from the list"},
    {"install", tamrel::cli::CmdInstall, "install or upgrade the catalog in one database"},
    {"batch", tamrel::cli::CmdBatch, "upgrade the catalog in every configured database"},
    {"info", tamrel::cli::CmdInfo, "show a database's server and installed catalog version"},
    {"services", tamrel::cli::CmdServices, "list the net service names the client knows"},
    {"sandbox", tamrel::cli::CmdSandbox, "administer the built-in simulated databases"},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: tamrel-config COMMAND [OPTIONS]\n\n"
                      "Prepares Oracle databases for Tamrel: installs or upgrades its catalog.\n\ncommands:\n");
    for (const auto& c : kCommands)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\n  --version  print the version and the active database driver\n"
                      "  --help     this text; COMMAND --help for a command's options\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("tamrel-config %s\ndriver: %s\n", TAMREL_VERSION, tamrel::db::ActiveDriver().Name());
        return 0;
    }
    tamrel::cli::Args args(argv + 2, argv + argc);
    for (const auto& c : kCommands)
        if (std::strcmp(name, c.name) == 0)
            return c.run(args);
    std::fprintf(stderr, "tamrel-config: unknown command '%s'\n\n", name);
    PrintUsage(stderr);
    return 2;
}
