#include "db/DbDriver.h"

#include <cstdlib>
#include <mutex>
#include <strings.h>

namespace tamrel::db {
namespace {

std::string SettingText() {
    const char* value = std::getenv("TAMREL_DRIVER");
    return value ? value : "";
}

std::unique_ptr<IDriver> ChooseDriver() {
    DriverSetting setting = ReadDriverSetting();
    if (setting == DriverSetting::Sandbox)
        return CreateSandboxDriver();
    bool loaded = false;
    auto oci = CreateOciDriver(&loaded);
    if (setting == DriverSetting::Oci || loaded)
        return oci;
    return CreateSandboxDriver();
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(name) + "=" + value : std::string(name) + " unset";
}

} // namespace

DriverSetting ReadDriverSetting() {
    std::string value = SettingText();
    if (value.empty())
        return DriverSetting::Default;
    if (strcasecmp(value.c_str(), "oci") == 0)
        return DriverSetting::Oci;
    if (strcasecmp(value.c_str(), "sandbox") == 0)
        return DriverSetting::Sandbox;
    return DriverSetting::Unknown;
}

std::string DriverSettingError() {
    if (ReadDriverSetting() != DriverSetting::Unknown)
        return {};
    return "TAMREL_DRIVER='" + SettingText() +
           "' names no driver: set it to oci (the Oracle client) or sandbox (the built-in simulated databases), "
           "or unset it";
}

IDriver& ActiveDriver() {
    static std::once_flag once;
    static std::unique_ptr<IDriver> driver;
    std::call_once(once, [] { driver = ChooseDriver(); });
    return *driver;
}

bool IsSandboxActive() {
    return std::string(ActiveDriver().Name()) == "sandbox";
}

bool IsSandboxByDefault() {
    return ReadDriverSetting() != DriverSetting::Sandbox && IsSandboxActive();
}

std::string SandboxByDefaultNotice() {
    if (!IsSandboxByDefault())
        return {};
    // The client driver is made only to ask why it failed; its library is loaded once
    // per process anyway.
    std::string reason = CreateOciDriver(nullptr)->LoadError();
    return "the built-in sandbox (simulated databases) is used, not a real database, because TAMREL_DRIVER is "
           "unset and the Oracle client could not be used: " +
           reason + " [" + EnvironmentValue("LD_LIBRARY_PATH") + ", " + EnvironmentValue("ORACLE_HOME") +
           "]. Set TAMREL_DRIVER=sandbox to use the sandbox without this note, or TAMREL_DRIVER=oci to require "
           "the Oracle client.";
}

} // namespace tamrel::db
