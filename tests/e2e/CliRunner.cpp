#include "CliRunner.h"

#include "support/TempHome.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrel::test {

CliResult RunCli(const CliRun& run) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "tamrel-cli-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return {};
    fs::path outPath = fs::path(dir) / "out", errPath = fs::path(dir) / "err", inPath = fs::path(dir) / "in";
    WriteFileBytes(inPath, run.input);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& name : run.unset)
            unsetenv(name.c_str());
        for (const auto& [name, value] : run.env)
            setenv(name.c_str(), value.c_str(), 1);
        std::string program = run.program.empty() ? std::string(TAMREL_BIN_DIR) + "/tamrel-config" : run.program;
        std::vector<char*> argv{program.data()};
        std::vector<std::string> args = run.args;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (run.interruptAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(run.interruptAfterMs));
        if (run.whileRunning)
            run.whileRunning(pid);
        else
            kill(pid, run.interruptSignal);
    }
    int status = 0;
    bool reaped = false;
    if (run.timeoutMs >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.timeoutMs);
        while (!(reaped = waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!reaped)
            kill(pid, SIGKILL);
    }
    if (!reaped)
        waitpid(pid, &status, 0);
    CliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    fs::remove_all(dir);
    return result;
}

CliResult RunCli(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env) {
    return RunCli(CliRun{std::move(args), std::move(env), {}, -1});
}

} // namespace tamrel::test
