// tamrel-config services: the net service names the wizard's connection page offers.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/JsonReport.h"
#include "cli/RunContext.h"
#include "cli/RunSummary.h"
#include "common/HomeDirectory.h"
#include "db/CSQLNet.h"
#include "db/CTnsNames.h"
#include "db/DbDriver.h"
#include "db/sandbox/SandboxApi.h"

#include <cstdio>

namespace tamrel::cli {
namespace {
const char* const kHelp =
    "usage: tamrel-config services [--existing] [--json]\n\n"
    "Prints which tnsnames.ora the client reads, then the net service names an\n"
    "installation can connect to: (LOCAL), the local default database, first, then\n"
    "the names of tnsnames.ora in file order. TNS_ADMIN names the folder of\n"
    "tnsnames.ora, as for the Oracle client. With the built-in sandbox, its simulated\n"
    "databases are created on first use.\n\n"
    "  --existing  only what exists: the sandbox's databases are never created, and a\n"
    "              home without them has no tnsnames.ora (exit code 3); the bash\n"
    "              completion asks so\n"
    "  --json      one JSON object for scripts: {\"file\":PATH,\"services\":[NAME,...],\"driver\":...}\n\n"
    "exit codes: 0 listed, 2 usage error, 3 the client has no tnsnames.ora\n";

// The sandbox makes its databases when its tnsnames.ora is first asked for.
bool SandboxNotMadeYet() {
    return db::IsSandboxActive() && !HomeFileExists("Sandbox/tnsnames.ora");
}
} // namespace

int CmdServices(const Args& args) {
    COptions options;
    if (!options.Parse("services", args, {{"existing", false}, {"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (!options.Positional().empty())
        return UsageError("services", "unexpected argument " + options.Positional()[0]);
    AnnounceSandboxByDefault();
    if (options.Has("existing") && SandboxNotMadeYet())
        return CommandError("services",
                            "the sandbox has no databases yet (tamrel-config sandbox init makes them); nothing made",
                            kExitNothingDone);
    // The sandbox's own file as it stands: asking its driver would make missing databases.
    std::string path = options.Has("existing") && db::IsSandboxActive() ? sandbox::TnsNamesPath().string()
                                                                        : CSQLNet::GetTnsNamesFile(nullptr);
    if (path.empty())
        return CommandError("services", "the client has no tnsnames.ora file", kExitNothingDone);
    CTnsNames names;
    if (!names.Read(path))
        std::fprintf(stderr, "warning: %s\n", names.m_strError.c_str());
    std::vector<std::string> services = {"(LOCAL)"};
    for (const CTnsEntry& entry : names.m_entries)
        services.push_back(entry.m_strServiceName);
    if (options.Has("json")) {
        PrintJsonObject({{"file", path}, {"services", services}});
        return kExitSuccess;
    }
    std::printf("tnsnames.ora: %s\n", path.c_str());
    for (const auto& service : services)
        std::printf("%s\n", service.c_str());
    return kExitSuccess;
}

} // namespace tamrel::cli
