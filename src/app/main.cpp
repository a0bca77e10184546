// TamrelConfigAdmin: the desktop program.
#include "CConfigAdminApp.h"
#include "common/HomeDirectory.h"
#include "common/ProcessSecrets.h"
#if __has_include("common/Version.h")
#include "common/Version.h" // TAMREL_VERSION; older build files define it on the command line
#endif

#include <cstdio>
#include <cstring>

namespace {

const char* const kHelp = "usage: TamrelConfigAdmin [--help] [--version] [QT-OPTIONS]\n\n"
                          "The desktop program of Tamrel Configuration Admin: the list of configured databases,\n"
                          "the installation wizard and the batch run. Besides these two it takes no options of\n"
                          "its own; Qt's standard options (-platform, -style, ...) apply.\n\n"
                          "  --help     show this text\n"
                          "  --version  print the version, the home directory and the catalog folder\n\n"
                          "The command line tamrel-config offers the same jobs to scripts (tamrel-config --help).\n";

// Answered before any window system is needed, so they work over ssh and in a package build.
bool AnswerInformationOption(int argc, char** argv, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", kHelp);
            exitCode = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            const tamrel::HomeLayout layout = tamrel::CurrentHomeLayout();
            std::printf("TamrelConfigAdmin %s\nhome: %s (%s)\ncatalog: %s\n", TAMREL_VERSION, layout.home.c_str(),
                        tamrel::HomeKindName(layout.kind), layout.catalog.c_str());
            exitCode = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Administrators' passwords pass through this process: no core file shows them.
    tamrel::MakeProcessUndumpable();
    if (int exitCode = 0; AnswerInformationOption(argc, argv, exitCode))
        return exitCode;
    CConfigAdminApp app(argc, argv);
    app.InitInstance();
    return app.ExitCode();
}
