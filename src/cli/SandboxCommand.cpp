// Placeholder until the sandbox administration lands.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {
int CmdSandbox(const Args&) {
    std::fprintf(stderr, "tamrel-config sandbox: not available yet\n");
    return 2;
}
} // namespace tamrel::cli
