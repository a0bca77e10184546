// tamrel-config verify: being built; says so rather than pretending.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {

int CmdVerify(const Args&) {
    std::fprintf(stderr, "tamrel-config: verify is not available in this build\n");
    return 3;
}

} // namespace tamrel::cli
