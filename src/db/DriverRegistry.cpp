#include "db/DbDriver.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tamrel::db {
namespace {

std::unique_ptr<IDriver> ChooseDriver() {
    const char* forced = std::getenv("TAMREL_DRIVER");
    if (forced && std::strcmp(forced, "sandbox") == 0)
        return CreateSandboxDriver();
    bool loaded = false;
    auto oci = CreateOciDriver(&loaded);
    if (forced && std::strcmp(forced, "oci") == 0)
        return oci;
    if (loaded)
        return oci;
    return CreateSandboxDriver();
}

} // namespace

IDriver& ActiveDriver() {
    static std::once_flag once;
    static std::unique_ptr<IDriver> driver;
    std::call_once(once, [] { driver = ChooseDriver(); });
    return *driver;
}

bool IsSandboxActive() {
    return std::strcmp(ActiveDriver().Name(), "sandbox") == 0;
}

} // namespace tamrel::db
