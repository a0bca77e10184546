// tamrel-config status: being built; says so rather than pretending.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {

int CmdStatus(const Args&) {
    std::fprintf(stderr, "tamrel-config: status is not available in this build\n");
    return 3;
}

} // namespace tamrel::cli
