// tamrel-config doctor: what a run would use to reach its databases, and what is missing.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/JsonReport.h"
#include "installer/SetupReport.h"

#include <cstdio>

namespace tamrel::cli {
namespace {

const char* const kHelp =
    "usage: tamrel-config doctor [--json]\n\n"
    "Tells which database driver a run would use and why, which Oracle client library is\n"
    "loaded and its version (or why none could be, and where it was looked for),\n"
    "ORACLE_HOME, TNS_ADMIN, the tnsnames.ora and sqlnet.ora the client reads, the wallet\n"
    "folder sqlnet.ora names, the home directory, and what of these is missing. It connects\n"
    "to no database and changes nothing. The desktop program shows the same report\n"
    "(Help > Oracle Client).\n\n"
    "  --json   one JSON object for scripts: {\"driverChoice\":{...},\"client\":{...},\"oracleHome\":...,\n"
    "           \"tnsAdmin\":...,\"tnsnames\":...,\"sqlnet\":...,\"wallet\":...,\"home\":...,\n"
    "           \"findings\":[{\"severity\",\"subject\",\"text\"}],\"runWouldWork\":BOOL,\"exitCode\":N,\n"
    "           \"driver\":{...}} (driver as every command's --json names it)\n\n"
    "examples:\n"
    "  tamrel-config doctor\n"
    "  TAMREL_DRIVER=oci tamrel-config doctor --json\n\n"
    "exit codes: 0 a run would work, 1 it would fail (no usable Oracle client where one is\n"
    "            needed, TNS_ADMIN naming a folder that does not exist), 2 usage error\n";

Json FolderJson(const std::string& path, bool exists) {
    if (path.empty())
        return nullptr;
    return {{"path", path}, {"exists", exists}};
}

Json FileJson(const std::string& path) {
    return path.empty() ? Json(nullptr) : Json(path);
}

void PrintJson(const SetupReport& r, int exitCode) {
    Json findings = Json::array();
    for (const SetupFinding& finding : r.findings)
        findings.push_back({{"severity", finding.problem ? "problem" : "warning"},
                            {"subject", finding.subject},
                            {"text", finding.text}});
    PrintJsonObject({{"driverChoice",
                      {{"name", r.driver},
                       {"reason", r.driverReason},
                       {"setting", r.driverSetting.empty() ? Json(nullptr) : Json(r.driverSetting)},
                       {"byDefault", r.sandboxByDefault}}},
                     {"client",
                      {{"loaded", r.clientLoaded},
                       {"library", FileJson(r.clientLibrary)},
                       {"version", FileJson(r.clientVersion)},
                       {"error", FileJson(r.clientError)},
                       {"searched", r.clientSearched},
                       {"libraryPathVariable", r.libraryPathVariable},
                       {"libraryPath", FileJson(r.libraryPath)}}},
                     {"oracleHome", FolderJson(r.oracleHome, r.oracleHomeExists)},
                     {"tnsAdmin", FolderJson(r.tnsAdmin, r.tnsAdminExists)},
                     {"tnsnames", FileJson(r.tnsnamesFile)},
                     {"sqlnet", FileJson(r.sqlnetFile)},
                     {"wallet", FolderJson(r.walletDirectory, r.walletExists)},
                     {"home", {{"path", r.homeDirectory}, {"kind", r.homeKind}, {"catalog", r.catalogDirectory}}},
                     {"findings", std::move(findings)},
                     {"runWouldWork", r.RunWouldWork()},
                     {"exitCode", exitCode}});
}

} // namespace

int CmdDoctor(const Args& args) {
    COptions options;
    if (!options.Parse("doctor", args, {{"json", false}}))
        return kExitUsage;
    if (options.WantsHelp())
        return std::printf("%s", kHelp), kExitSuccess;
    if (!options.Positional().empty())
        return UsageError("doctor", "unexpected argument " + options.Positional()[0]);
    const SetupReport report = ReadSetupReport();
    const int exitCode = report.RunWouldWork() ? kExitSuccess : kExitFailed;
    if (options.Has("json"))
        PrintJson(report, exitCode);
    else
        std::printf("%s", SetupReportText(report).c_str());
    return exitCode;
}

} // namespace tamrel::cli
