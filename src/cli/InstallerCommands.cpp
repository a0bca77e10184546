// Placeholders until the installation commands land.
#include "cli/Commands.h"

#include <cstdio>

namespace tamrel::cli {
namespace {
int NotYet(const char* name) {
    std::fprintf(stderr, "tamrel-config %s: not available yet\n", name);
    return 2;
}
} // namespace
int CmdList(const Args&) { return NotYet("list"); }
int CmdRemove(const Args&) { return NotYet("remove"); }
int CmdInstall(const Args&) { return NotYet("install"); }
int CmdBatch(const Args&) { return NotYet("batch"); }
int CmdInfo(const Args&) { return NotYet("info"); }
int CmdServices(const Args&) { return NotYet("services"); }
} // namespace tamrel::cli
