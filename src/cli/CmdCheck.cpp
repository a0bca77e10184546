// tamrel-config check: being built; says so rather than pretending.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {

int CmdCheck(const Args&) {
    std::fprintf(stderr, "tamrel-config: check is not available in this build\n");
    return 3;
}

} // namespace tamrel::cli
