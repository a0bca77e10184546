#pragma once
// What the command-line benchmarks share: the tamrel-config beside the benchmark program,
// run with its output discarded, and a temporary sandbox home for it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tamrel::bench {

inline std::filesystem::path BinDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Runs tamrel-config with its output discarded; its exit code.
inline int RunCli(std::vector<std::string> args) {
    std::string program = (BinDir() / "tamrel-config").string();
    pid_t pid = fork();
    if (pid == 0) {
        // A child that cannot silence itself would garble the benchmark's own table.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        std::vector<char*> argv{program.data()};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A new home under the temporary folder with the built catalog and initialised sandbox
// databases, made the process's TAMREL_HOME (the sandbox driver, no latency); removed
// with the object.
class CSandboxHome {
public:
    CSandboxHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        setenv("TAMREL_HOME", m_path.c_str(), 1);
        setenv("TAMREL_DRIVER", "sandbox", 1);
        unsetenv("TAMREL_SANDBOX_LATENCY_MS");
        std::filesystem::create_directory_symlink(BinDir() / "Config", m_path / "Config");
        if (RunCli({"sandbox", "init"}) != 0)
            std::abort();
    }
    ~CSandboxHome() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CSandboxHome(const CSandboxHome&) = delete;
    CSandboxHome& operator=(const CSandboxHome&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace tamrel::bench
