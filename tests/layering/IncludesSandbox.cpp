// Compiled as a layer that must not see the sandbox driver (tests/layering/CMakeLists.txt).
#include "db/sandbox/SandboxApi.h"

bool LayeringCase(std::string* error) {
    return tamrel::sandbox::EnsureSandbox(error);
}
