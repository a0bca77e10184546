// tamrel-config facing files that are not what they should be: a FIFO where the list file
// belongs, a sandbox database that is damaged. It must say so and end, never wait.
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrel::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1; // 137 when it had to be killed
    std::string out, err;
};

// Runs tamrel-config and kills it when it is still running after `timeoutMs`.
Outcome RunWithTimeout(const std::vector<std::string>& args, int timeoutMs = 10000) {
    const fs::path dir = fs::temp_directory_path() / ("tamrel-cli-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path outPath = dir / "out", errPath = dir / "err";
    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::string program = std::string(TAMREL_BIN_DIR) + "/tamrel-config";
        std::vector<std::string> copy = args;
        std::vector<char*> argv{program.data()};
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    fs::remove_all(dir);
    return run;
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
        const Outcome run = RunWithTimeout(args);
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
    Outcome run = RunWithTimeout(query);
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
