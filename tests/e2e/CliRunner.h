#pragma once
// Runs the built tamrel-config as a process: arguments, extra environment, standard input,
// optionally a signal (Ctrl-C by default) after a delay; returns its exit code and both outputs.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tamrel::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string All() const { return out + err; }
};

struct CliRun {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env; // added to (or replacing in) the test's environment
    std::string input;
    int interruptAfterMs = -1;        // send `interruptSignal` after this many milliseconds
    int interruptSignal = 2;          // SIGINT
    int timeoutMs = -1;               // kill it (SIGKILL, exit code 137) when still running after this
    std::string program{};            // another copy of tamrel-config; empty: the built one
    std::vector<std::string> unset{}; // removed from the test's environment
    // Called with the process id after `interruptAfterMs`, in place of the signal.
    std::function<void(int)> whileRunning{};
};

CliResult RunCli(const CliRun& run);
CliResult RunCli(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {});

} // namespace tamrel::test
