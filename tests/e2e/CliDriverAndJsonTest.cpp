// What scripts and cron jobs rely on, run as the built tamrel-config: the driver is never
// a silent choice, every --json run prints one JSON object (failures included, bytes that
// are not UTF-8 included), --quiet, and the log files of --log-dir.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace tamrel::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const std::string kSysPassword = "change_on_install";
// No TAMREL_DRIVER and no way to find a client: the sandbox by default.
const Env kNoClient = {{"TAMREL_DRIVER", ""}, {"LD_LIBRARY_PATH", ""}, {"ORACLE_HOME", ""}};

Env With(Env env, const Env& more) {
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of stderr that tell the sandbox was chosen by default.
std::vector<std::string> SandboxNotices(const std::string& err) {
    std::vector<std::string> notices;
    for (const auto& line : Lines(err))
        if (line.find("built-in sandbox") != std::string::npos)
            notices.push_back(line);
    return notices;
}

class CliDriverJsonTest : public ::testing::Test {
protected:
    CliDriverJsonTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static std::vector<std::string> InstallArgs(const std::string& service) {
        return {"install", "--service",
                service,   "--mode",
                "sysdba",  "--default-tablespace",
                "USERS",   "--temporary-tablespace",
                "TEMP"};
    }
    static CliResult Install(const std::string& service, std::vector<std::string> extra = {}, Env env = {}) {
        std::vector<std::string> args = InstallArgs(service);
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, With(std::move(env), {{"TAMREL_DBA_PASSWORD", kSysPassword}}));
    }
    static bool CatalogInstalled(const std::string& service) {
        sandbox::SqlResult r =
            sandbox::RunAsSysdba(service, "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'");
        return !r.rows.empty() && r.rows[0][0] && *r.rows[0][0] == "1";
    }
    // The driver this test process runs the program with (the oci.* run sets the test client).
    static std::string ExpectedDriver() {
        const char* driver = std::getenv("TAMREL_DRIVER");
        return driver && std::string(driver) == "oci" ? "oci" : "sandbox";
    }

    CTempHome m_home;
};

TEST_F(CliDriverJsonTest, SandboxChosenByDefaultSaysWhyOnEveryConnectingCommand) {
    CliResult info = RunCli({"info", "--service", "ORA10G", "--mode", "sysdba"},
                            With(kNoClient, {{"TAMREL_DBA_PASSWORD", kSysPassword}}));
    EXPECT_EQ(info.exitCode, 0) << info.All();
    std::vector<std::string> notices = SandboxNotices(info.err);
    ASSERT_EQ(notices.size(), 1u) << info.err;
    for (const char* part : {"libclntsh.so", "libclntsh.so.19.1", "LD_LIBRARY_PATH unset", "ORACLE_HOME unset",
                             "TAMREL_DRIVER=sandbox", "TAMREL_DRIVER=oci"})
        EXPECT_NE(notices[0].find(part), std::string::npos) << part << " in " << notices[0];
    EXPECT_NE(info.out.find("Driver  : sandbox (chosen by default"), std::string::npos) << info.out;
    // services connects to nothing, but the names it lists are the sandbox's: the same note.
    CliResult services = RunCli({"services"}, kNoClient);
    EXPECT_EQ(services.exitCode, 0) << services.All();
    EXPECT_EQ(SandboxNotices(services.err), notices) << services.err;

    // The folders the client was looked for in are named as they were set.
    CliResult install = Install("ORA10G", {}, With(kNoClient, {{"ORACLE_HOME", "/opt/no-such-oracle-home"}}));
    EXPECT_EQ(install.exitCode, 0) << install.All();
    notices = SandboxNotices(install.err);
    ASSERT_EQ(notices.size(), 1u) << install.err;
    EXPECT_NE(notices[0].find("ORACLE_HOME=/opt/no-such-oracle-home"), std::string::npos) << notices[0];

    // Chosen on purpose, in any letter case: not a word about it.
    for (const char* chosen : {"sandbox", "SandBox"}) {
        CliResult quiet = RunCli({"info", "--service", "ORA10G", "--mode", "sysdba"},
                                 With(kNoClient, {{"TAMREL_DRIVER", chosen}, {"TAMREL_DBA_PASSWORD", kSysPassword}}));
        EXPECT_EQ(quiet.exitCode, 0) << quiet.All();
        EXPECT_TRUE(SandboxNotices(quiet.err).empty()) << quiet.err;
        EXPECT_NE(quiet.out.find("Driver  : sandbox\n"), std::string::npos) << quiet.out;
    }
}

TEST_F(CliDriverJsonTest, BatchRefusesASandboxNobodyChose) {
    ASSERT_EQ(Install("ORA10G", {}, {{"TAMREL_DRIVER", "sandbox"}}).exitCode, 0);
    sandbox::RunAsSysdba("ORA10G", "DROP USER TAMREL CASCADE");
    ASSERT_FALSE(CatalogInstalled("ORA10G"));

    CliResult refused = RunCli({"batch"}, kNoClient);
    EXPECT_EQ(refused.exitCode, 3) << refused.All();
    EXPECT_EQ(SandboxNotices(refused.err).size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("tamrel-config batch: refused"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.All().find("start installation"), std::string::npos);

    CliResult json = RunCli({"batch", "--json"}, kNoClient);
    EXPECT_EQ(json.exitCode, 3);
    OrderedJson object = ParseJsonOutput(json.out);
    ASSERT_FALSE(object.is_discarded()) << json.out;
    EXPECT_NE(object["error"]["message"].get<std::string>().find("TAMREL_DRIVER=sandbox"), std::string::npos);
    EXPECT_EQ(object["exitCode"], 3);
    EXPECT_EQ(object["driver"]["name"], "sandbox");
    EXPECT_EQ(object["driver"]["byDefault"], true);
    EXPECT_FALSE(CatalogInstalled("ORA10G")) << "a refused batch touched the database";

    CliResult chosen = RunCli({"batch"}, With(kNoClient, {{"TAMREL_DRIVER", "sandbox"}}));
    EXPECT_EQ(chosen.exitCode, 0) << chosen.All();
    EXPECT_TRUE(CatalogInstalled("ORA10G"));
}

TEST_F(CliDriverJsonTest, UnknownDriverIsAUsageErrorInEveryCommand) {
    const std::vector<std::vector<std::string>> commands = {
        {"--version"}, {"list"}, {"services"}, {"batch"}, {"sandbox", "list"}, {"info", "--service", "ORA10G"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        CliResult r = RunCli(args, {{"TAMREL_DRIVER", "sqlite"}, {"TAMREL_DBA_PASSWORD", kSysPassword}});
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_NE(r.err.find("TAMREL_DRIVER='sqlite'"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    CliResult json = RunCli({"list", "--json"}, {{"TAMREL_DRIVER", "orcl"}});
    EXPECT_EQ(json.exitCode, 2);
    OrderedJson object = ParseJsonOutput(json.out);
    ASSERT_FALSE(object.is_discarded()) << json.out;
    EXPECT_EQ(object["exitCode"], 2);
    EXPECT_NE(object["error"]["message"].get<std::string>().find("TAMREL_DRIVER='orcl'"), std::string::npos);
}

TEST_F(CliDriverJsonTest, VersionAndEveryJsonOutputNameTheDriver) {
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("\ndriver: " + ExpectedDriver() + "\n"), std::string::npos) << version.out;

    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"list", "--json"},
        {"services", "--json"},
        {"info", "--json", "--service", "ORA10G", "--mode", "sysdba"},
        {"batch", "--json"},
        {"install", "--json", "--yes", "--service", "ORA10G", "--mode", "sysdba", "--default-tablespace", "USERS",
         "--temporary-tablespace", "TEMP"},
    };
    // The client finds its tnsnames.ora through TNS_ADMIN (the sandbox's, under the test client).
    const std::string tnsAdmin = (m_home.Path() / "Sandbox").string();
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        CliResult r = RunCli(args, {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"TNS_ADMIN", tnsAdmin}});
        EXPECT_EQ(r.exitCode, 0) << r.All();
        OrderedJson object = ParseJsonOutput(r.out);
        ASSERT_FALSE(object.is_discarded()) << r.out;
        ASSERT_TRUE(object.contains("driver")) << r.out;
        EXPECT_EQ(object["driver"]["name"], ExpectedDriver());
        if (ExpectedDriver() == "oci") {
            EXPECT_EQ(object["driver"]["clientVersion"], "19.0.0.0.0");
            EXPECT_NE(object["driver"]["library"].get<std::string>().find("libclntsh.so"), std::string::npos);
        } else {
            EXPECT_EQ(object["driver"]["byDefault"], false);
        }
    }
}

// Each failure path of a --json run: exactly one object on stdout, the process's exit
// code in it, and the reason with its ORA number when there is one.
TEST_F(CliDriverJsonTest, EveryFailureUnderJsonIsOneErrorObject) {
    const std::string file = (m_home.Path() / "a-file").string();
    WriteFileBytes(file, "");
    auto install = [](const std::string& defaultTablespace, std::vector<std::string> extra) {
        std::vector<std::string> args = {"install",
                                         "--json",
                                         "--service",
                                         "ORA10G",
                                         "--mode",
                                         "sysdba",
                                         "--default-tablespace",
                                         defaultTablespace,
                                         "--temporary-tablespace",
                                         "TEMP"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        Env env;
        int exitCode;
        const char* message; // a part of error.message
        int oraCode;         // 0: null
    };
    const std::vector<Case> cases = {
        {{"list", "--json"}, {}, 3, "no list file", 0},
        {{"batch", "--json"}, {}, 3, "no list file", 0},
        {{"list", "--json", "--bogus"}, {}, 2, "unknown option --bogus", 0},
        {{"frobnicate", "--json"}, {}, 2, "unknown command 'frobnicate'", 0},
        {{"info", "--json", "--service", "ORA10G", "--mode", "sysdba"},
         {{"TAMREL_DBA_PASSWORD", "wrong_password"}},
         1,
         "ORA-01017",
         1017},
        {install("X;DROP", {}), {{"TAMREL_DBA_PASSWORD", kSysPassword}}, 2, "X;DROP", 0},
        {install("USERS", {"--log-dir", file}), {{"TAMREL_DBA_PASSWORD", kSysPassword}}, 2, "a-file", 0},
        {{"batch", "--json", "--log-dir", (m_home.Path() / "no-such-dir").string()}, {}, 2, "no-such-dir", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliResult r = RunCli(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.All();
        OrderedJson object = ParseJsonOutput(r.out);
        ASSERT_FALSE(object.is_discarded()) << "stdout: " << r.out << "\nstderr: " << r.err;
        ASSERT_TRUE(object.contains("error")) << r.out;
        EXPECT_NE(object["error"]["message"].get<std::string>().find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(object["error"]["oraCode"], c.oraCode ? OrderedJson(c.oraCode) : OrderedJson(nullptr)) << r.out;
        EXPECT_EQ(object["exitCode"], c.exitCode);
        EXPECT_TRUE(object.contains("driver"));
    }
    EXPECT_FALSE(CatalogInstalled("ORA10G")) << "a refused install reached the database";
}

TEST_F(CliDriverJsonTest, BytesThatAreNotUtf8StillGiveValidJson) {
    // A tnsnames alias written in Latin-1 ("CAFÉ" with É as the byte 0xC9).
    const std::string latin1 = "CAF\xc9";
    std::string tnsnames = ReadFileBytes(m_home.File("Sandbox/tnsnames.ora"));
    ASSERT_FALSE(tnsnames.empty());
    WriteFileBytes(m_home.File("Sandbox/tnsnames.ora"),
                   tnsnames + "\n" + latin1 +
                       " =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = localhost)(PORT = 1521))\n"
                       "    (CONNECT_DATA = (SERVICE_NAME = ORA10G))\n  )\n");
    if (ExpectedDriver() == "sandbox") { // the test client reads a tnsnames.ora of its own
        CliResult services = RunCli({"services", "--json"});
        EXPECT_EQ(services.exitCode, 0) << services.All();
        OrderedJson object = ParseJsonOutput(services.out);
        ASSERT_FALSE(object.is_discarded()) << services.out;
        EXPECT_EQ(object["services"].back(), "CAF\xef\xbf\xbd") << services.out;
        EXPECT_EQ(RunCli({"services"}).out.find(latin1 + "\n") != std::string::npos, true) << "text keeps the bytes";
    }
    // The service name comes back in the summary, and a failure's message through the error object.
    CliResult install = Install(latin1 + "X", {"--json"});
    EXPECT_EQ(install.exitCode, 1) << install.All();
    OrderedJson summary = ParseJsonOutput(install.out);
    ASSERT_FALSE(summary.is_discarded()) << install.out;
    EXPECT_EQ(summary["results"][0]["service"], "CAF\xef\xbf\xbdX");
    EXPECT_EQ(summary["results"][0]["result"], "Fail");
}

TEST_F(CliDriverJsonTest, QuietLeavesErrorsQuestionsAndTheSummary) {
    ASSERT_EQ(Install("ORA9I").exitCode, 0);
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    sandbox::FaultRule rule;
    rule.match = "CREATE OR REPLACE VIEW sys.tV_$SQL ";
    rule.errorCode = 1031;
    rule.timesLeft = 1;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA9I", rule, nullptr));
    const std::string logDir = (m_home.Path() / "logs").string();
    std::filesystem::create_directory(logDir);

    CliResult batch = RunCli({"batch", "--quiet", "--on-script-error", "stop", "--log-dir", logDir});
    EXPECT_EQ(batch.exitCode, 1) << batch.All();
    EXPECT_EQ(batch.out.rfind("\nSummary:\n", 0), 0u) << "only the summary on stdout:\n" << batch.out;
    EXPECT_EQ(Lines(batch.out).size(), 4u) << batch.out;
    EXPECT_NE(batch.err.find("ORA-01031"), std::string::npos) << batch.err;
    for (const char* hidden : {"start installation", "Connecting", "Creating", "info:"})
        EXPECT_EQ(batch.All().find(hidden), std::string::npos) << hidden << " shown:\n" << batch.All();
    // The log keeps everything.
    EXPECT_NE(ReadFileBytes(std::filesystem::path(logDir) / "ORA10G.log").find("Finished Successfully."),
              std::string::npos);

    // The upgrade question and its answer still show.
    CliResult declined = Install("ORA10G", {"--quiet"});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.err.find("question: "), std::string::npos) << declined.err;
    EXPECT_NE(declined.err.find("answer: no"), std::string::npos) << declined.err;
}

TEST_F(CliDriverJsonTest, LogFilesStampEveryLineAndStartWithVersionDriverAndCommand) {
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    const std::string logDir = (m_home.Path() / "logs").string();
    std::filesystem::create_directory(logDir);
    CliResult batch = RunCli({"batch", "--log-dir", logDir});
    ASSERT_EQ(batch.exitCode, 0) << batch.All();
    std::string log = ReadFileBytes(std::filesystem::path(logDir) / "ORA10G.log");
    std::vector<std::string> header = Lines(LogBody(log, 0));
    ASSERT_GT(header.size(), 3u) << log;
    EXPECT_EQ(header[0].rfind("tamrel-config ", 0), 0u) << header[0];
    EXPECT_EQ(header[1].rfind("driver: " + ExpectedDriver(), 0), 0u) << header[1];
    EXPECT_EQ(header[2], "command: " + std::string(TAMREL_BIN_DIR) + "/tamrel-config batch --log-dir " + logDir);
    EXPECT_EQ(log.find("NO TIME STAMP"), std::string::npos);
    EXPECT_EQ(LogBody(log).find("NO TIME STAMP"), std::string::npos) << log;
    EXPECT_EQ(LogBody(log).rfind("ORA10G : start installation.\n", 0), 0u) << LogBody(log);
}

TEST_F(CliDriverJsonTest, UnusableLogDirIsAUsageErrorBeforeAnythingStarts) {
    ASSERT_EQ(Install("ORA9I").exitCode, 0);
    sandbox::RunAsSysdba("ORA9I", "DROP USER TAMREL CASCADE");
    const std::string file = (m_home.Path() / "a-file").string();
    WriteFileBytes(file, "");
    for (const std::string& dir : {(m_home.Path() / "missing").string(), file}) {
        SCOPED_TRACE(dir);
        CliResult batch = RunCli({"batch", "--log-dir", dir});
        EXPECT_EQ(batch.exitCode, 2) << batch.All();
        EXPECT_NE(batch.err.find("--log-dir"), std::string::npos) << batch.err;
        EXPECT_EQ(batch.All().find("start installation"), std::string::npos);
        CliResult install = Install("ORA10G", {"--log-dir", dir});
        EXPECT_EQ(install.exitCode, 2) << install.All();
        EXPECT_EQ(install.All().find("Connecting"), std::string::npos);
    }
    EXPECT_FALSE(CatalogInstalled("ORA9I"));
    EXPECT_FALSE(CatalogInstalled("ORA10G"));
}

} // namespace
} // namespace tamrel::test
