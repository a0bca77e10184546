// tamrel-config facing files that are not what they should be: a FIFO where the list file
// belongs, a sandbox database that is damaged. It must say so and end, never wait.
#include "CliRunner.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel::test {
namespace {

namespace fs = std::filesystem;

// Runs tamrel-config and kills it when it is still running after `timeoutMs` (exit 137).
CliResult RunWithTimeout(const std::vector<std::string>& args, int timeoutMs = 10000) {
    CliRun run;
    run.args = args;
    run.timeoutMs = timeoutMs;
    return RunCli(run);
}

TEST(CliFileTest, FifoAtTheListPathEndsListBatchAndRemoveWithTheReason) {
    CTempHome home(true);
    const std::string list = home.File("TamrelConfigAdmin.cfg").string();
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                                 {"list", "--json"},
                                                 {"batch"},
                                                 {"batch", "ORA10G"},
                                                 {"remove", "ORA10G", "--yes"}}) {
        const CliResult run = RunWithTimeout(args);
        EXPECT_EQ(run.exitCode, 1) << args[0] << (run.exitCode == 137 ? ": it hung" : "");
        EXPECT_NE(run.err.find(list + " is not a regular file (a FIFO)"), std::string::npos) << args[0] << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(list));
}

TEST(CliFileTest, DamagedSandboxDatabaseSaysHowToRecoverAndResetKeepsIt) {
    CTempHome home;
    std::string error;
    ASSERT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    const fs::path file = sandbox::SandboxDirectory() / "ORA8I.db";
    const std::string damaged = ReadFileBytes(file).substr(0, 3000); // cut short
    WriteFileBytes(file, damaged);

    const std::vector<std::string> query{"sandbox", "sql", "ORA8I", "SELECT username FROM dba_users"};
    CliResult run = RunWithTimeout(query);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.err.find("ORA-01034: ORACLE not available: the sandbox database file " + file.string() + " is damaged"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("tamrel-config sandbox reset ORA8I"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ORA-12154"), std::string::npos) << run.err;

    run = RunWithTimeout({"sandbox", "reset", "ORA8I"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string prefix = "ORA8I: the damaged database file was moved to ";
    ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
    const fs::path kept = run.out.substr(prefix.size(), run.out.find('\n') - prefix.size());
    EXPECT_EQ(kept.string().rfind(file.string() + ".damaged-", 0), 0u) << kept;
    EXPECT_EQ(ReadFileBytes(kept), damaged) << kept;
    EXPECT_NE(run.out.find("\nORA8I reset\n"), std::string::npos) << run.out;

    run = RunWithTimeout(query);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("SYSTEM"), std::string::npos) << run.out;
}

} // namespace
} // namespace tamrel::test
