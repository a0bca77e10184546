// tamrel-config uninstall: being built; says so rather than pretending.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {

int CmdUninstall(const Args&) {
    std::fprintf(stderr, "tamrel-config: uninstall is not available in this build\n");
    return 3;
}

} // namespace tamrel::cli
