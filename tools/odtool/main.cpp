// odtool: the developer's tool for definition files.
#include "Commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(const odtool::Args&);
    const char* usage;
};

const Command kCommands[] = {
    {"scramble", odtool::CmdScramble, "scramble IN OUT                 scramble a readable file"},
    {"unscramble", odtool::CmdUnscramble, "unscramble IN OUT               turn a definition file back into text"},
    {"names", odtool::CmdNames, "names FILE [--trim-leading]     the names of a name list, one JSON string a line"},
    {"statements", odtool::CmdStatements,
     "statements FILE                 the statements of a script, one JSON string a line"},
    {"object", odtool::CmdObject,
     "object FILE [--keep-semicolons] the text of a single-object file as one JSON string"},
    {"build", odtool::CmdBuild, "build SRC_DIR OUT_DIR           scramble every *.od file of SRC_DIR into OUT_DIR"},
};

void PrintUsage(std::FILE* out) {
    const char* name = odtool::ProgramName().c_str();
    std::fprintf(out,
                 "usage: %s COMMAND ARGS\n\nScrambles, unscrambles and reads definition files as the "
                 "installer reads them.\n\ncommands:\n",
                 name);
    for (const auto& c : kCommands)
        std::fprintf(out, "  %s %s\n", name, c.usage);
    std::fprintf(out, "\nJSON strings escape \", \\ and bytes below 0x20 (\\n, \\r, \\t, \\b, \\f or \\u00xx);\n"
                      "other bytes, 0x80 and above included, are written as they are.\n"
                      "Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage.\n");
}

} // namespace

int main(int argc, char** argv) {
    odtool::SetProgramName(argc > 0 ? argv[0] : nullptr);
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    odtool::Args args(argv + 2, argv + argc);
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
    }
    for (const auto& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(args);
    return odtool::Usage(std::string("unknown command '") + argv[1] + "'");
}
