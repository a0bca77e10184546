// The batch run with several databases at once (--jobs): a fault in one database fails
// that database alone, at the step it belongs to; a batch run killed at any moment leaves
// the list file as it was and every database ready for the next run.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrel::test {
namespace {

struct Database {
    const char* service;
    const char* mode;
};
const Database kDatabases[] = {{"ORA8", "default"}, {"ORA9I", "sysdba"}, {"ORA10G", "sysdba"}, {"ORA19C", "sysdba"}};

class BatchFaultTest : public ::testing::Test {
protected:
    BatchFaultTest() : m_home(true) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sandbox::EnsureSandbox(&error)) << error;
        for (const Database& db : kDatabases) {
            CliResult installed = RunCli({"install", "--service", db.service, "--mode", db.mode, "--default-tablespace",
                                          "USERS", "--temporary-tablespace", "TEMP"},
                                         {{"TAMREL_DBA_PASSWORD", "change_on_install"}});
            ASSERT_EQ(installed.exitCode, 0) << installed.All();
        }
        m_list = ReadFileBytes(m_home.File(kConfigListFileName));
        ASSERT_EQ(m_list.size(), 4u * 204);
    }

    static void AddFault(const std::string& service, const std::string& match, int code) {
        sandbox::FaultRule rule;
        rule.match = match;
        rule.errorCode = code;
        rule.timesLeft = 1;
        ASSERT_TRUE(sandbox::AddFaultRule(service, rule, nullptr));
    }
    static bool FaultUsed(const std::string& service) {
        std::vector<sandbox::FaultRule> rules;
        EXPECT_TRUE(sandbox::ListFaultRules(service, rules, nullptr));
        return !rules.empty() && rules[0].timesLeft == 0;
    }

    CTempHome m_home;
    std::string m_list;
};

// One representative fault per step family, in databases that run at the same time.
TEST_F(BatchFaultTest, FaultsFailTheirOwnDatabaseAloneWhileOthersRunBesideThem) {
    struct Case {
        const char* service;
        const char* match; // empty: no fault
        int code;
        const char* logged; // a line of the database's log that shows where it stopped
    };
    const Case cases[] = {
        {"ORA8", "GRANT SELECT ON V_$SESSION TO TAMREL_MONITORING_ROLE", 1031, "ORA-01031"},
        {"ORA9I", "CREATE OR REPLACE VIEW sys.tV_$SQL ", 1031, "  Creating SysView TV_$SQL"},
        {"ORA10G", "", 0, "Finished Successfully."},
        {"ORA19C", "lock table tamrel.tamrel_catalog_version", 54, "Catalog version table is locked by another user."},
    };
    for (const Case& c : cases)
        if (*c.match)
            AddFault(c.service, c.match, c.code);
    const std::string logDir = (m_home.Path() / "logs").string();
    std::filesystem::create_directory(logDir);
    CliResult batch = RunCli({"batch", "--jobs", "4", "--json", "--on-script-error", "stop", "--log-dir", logDir});
    EXPECT_EQ(batch.exitCode, 1) << batch.All();
    EXPECT_EQ(JsonResultsOnly(batch.out),
              "{\"results\":[{\"service\":\"ORA8\",\"result\":\"Fail\"},{\"service\":\"ORA9I\",\"result\":"
              "\"Fail\"},{\"service\":\"ORA10G\",\"result\":\"Success\"},{\"service\":\"ORA19C\","
              "\"result\":\"Fail\"}],\"exitCode\":1}\n");
    // Each result says where its database stopped, with the server's error, and which
    // catalog versions it found and left.
    const OrderedJson summary = ParseJsonOutput(batch.out);
    ASSERT_FALSE(summary.is_discarded()) << batch.out;
    struct Detail {
        const char* step; // empty for the one that succeeded
        int oraCode;
        const char* versionAfter;
    };
    const Detail details[] = {{"monitoring role", 1031, nullptr},
                              {"system views", 1031, nullptr},
                              {"", 0, "3.1.5.11"},
                              {"version record", 0, nullptr}};
    for (size_t i = 0; i < std::size(details); ++i) {
        const OrderedJson& r = summary["results"][i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r.value("step", ""), details[i].step);
        EXPECT_EQ(r.value("oraCode", 0), details[i].oraCode);
        if (details[i].oraCode) {
            EXPECT_EQ(r.value("oraText", "").rfind("ORA-01031: ", 0), 0u);
        }
        EXPECT_EQ(r["versionBefore"], "3.1.5.11") << "installed by the fixture";
        if (details[i].versionAfter)
            EXPECT_EQ(r["versionAfter"], details[i].versionAfter);
        else
            EXPECT_TRUE(r["versionAfter"].is_null());
        EXPECT_EQ(r.value("startedAt", "").size(), 20u);
        EXPECT_GT(r.value("seconds", 0.0), 0.0);
        EXPECT_TRUE(r.contains("driver"));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        if (*c.match) {
            EXPECT_TRUE(FaultUsed(c.service));
        }
        const std::string log = ReadFileBytes(std::filesystem::path(logDir) / (std::string(c.service) + ".log"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Finished Successfully.") != std::string::npos, !*c.match) << log;
    }
    EXPECT_EQ(batch.All().find("change_on_install"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(m_home.File(kConfigListFileName)), m_list) << "a batch run never writes the list";

    // What each failure left behind carries the next run.
    CliResult again = RunCli({"batch", "--jobs", "4", "--json"});
    EXPECT_EQ(again.exitCode, 0) << again.All();
}

// SIGKILL after a number of lines of output: early (connecting), in the middle of the
// SYS steps and of the catalog, and near the end.
TEST_F(BatchFaultTest, KilledBatchRunsLeaveTheListAndTheDatabasesUsable) {
    for (int lines : {1, 12, 60, 150, 400}) {
        SCOPED_TRACE(lines);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            if (!std::freopen("/dev/null", "w", stderr))
                _exit(126);
            const std::string program = std::string(TAMREL_BIN_DIR) + "/tamrel-config";
            execl(program.c_str(), program.c_str(), "batch", "--jobs", "2", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        int seen = 0;
        char c;
        while (seen < lines && read(out[0], &c, 1) == 1)
            seen += c == '\n';
        kill(pid, SIGKILL);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed) << "the run ended before it was killed (a run prints about 1,000 lines)";
        EXPECT_EQ(ReadFileBytes(m_home.File(kConfigListFileName)), m_list);
    }
    CliResult after = RunCli({"batch", "--jobs", "2", "--json"});
    EXPECT_EQ(after.exitCode, 0) << after.All();
    EXPECT_EQ(RunCli({"list"}).exitCode, 0);
}

} // namespace
} // namespace tamrel::test
