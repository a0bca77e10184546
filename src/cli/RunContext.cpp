#include "cli/RunContext.h"

#include "cli/Console.h"
#include "db/DbDriver.h"

#include <atomic>
#include <mutex>

namespace tamrel::cli {
namespace {

std::string g_commandLine;
std::atomic<bool> g_quiet{false};

// "--sys-password", "--system-password": options whose value is a password (the file
// of --password-file is no secret).
bool IsPasswordOption(const std::string& name) {
    return name.rfind("--", 0) == 0 && name.size() >= 10 && name.compare(name.size() - 8, 8, "password") == 0;
}

std::string Quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n'\"\\$`*?;&|<>()") == std::string::npos)
        return arg;
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

void SetCommandLine(const std::vector<std::string>& argv) {
    std::string text;
    bool maskNext = false;
    for (const std::string& arg : argv) {
        std::string shown = arg;
        if (maskNext) {
            shown = "********";
            maskNext = false;
        } else if (size_t eq = arg.find('='); eq != std::string::npos && IsPasswordOption(arg.substr(0, eq))) {
            shown = arg.substr(0, eq + 1) + "********";
        } else if (IsPasswordOption(arg)) {
            maskNext = true;
        }
        text += (text.empty() ? "" : " ") + Quoted(shown);
    }
    g_commandLine = text;
}

const std::string& CommandLineText() {
    return g_commandLine;
}

void SetQuiet(bool quiet) {
    g_quiet = quiet;
}

bool Quiet() {
    return g_quiet;
}

std::string DriverDescription() {
    db::IDriver& driver = db::ActiveDriver();
    std::string name = driver.Name();
    if (name == "sandbox")
        return db::IsSandboxByDefault() ? "sandbox (chosen by default: the Oracle client could not be loaded)"
                                        : "sandbox";
    std::string version = driver.ClientVersion(), library = driver.LibraryPath();
    if (library.empty())
        return name + " (client library not loaded)";
    return name + (version.empty() ? "" : " " + version) + " (" + library + ")";
}

bool AnnounceSandboxByDefault() {
    static std::once_flag once;
    std::string notice = db::SandboxByDefaultNotice();
    if (notice.empty())
        return false;
    std::call_once(once, [&] { CConsole::Instance().Err("tamrel-config: " + notice); });
    return true;
}

} // namespace tamrel::cli
