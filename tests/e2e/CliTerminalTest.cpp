// tamrel-config on a pseudo-terminal: the password prompt gives the terminal back with echo
// on however it ends, and the progress line stays in view under the log lines, cut to the
// terminal's width, and never reaches a pipe.
#include "CliRunner.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace tamrel::test {
namespace {

using Clock = std::chrono::steady_clock;

// tamrel-config as the session leader of a new pseudo-terminal, stdin, stdout and stderr
// all on it, as in an interactive shell. Every wait is bounded; the destructor kills.
class CPtyProgram {
public:
    CPtyProgram(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                unsigned short columns) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        const std::string slaveName = ptsname(m_master);
        m_slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        winsize size{};
        size.ws_col = columns;
        size.ws_row = 24;
        ioctl(m_master, TIOCSWINSZ, &size);
        m_pid = fork();
        if (m_pid == 0) {
            setsid();
            int tty = open(slaveName.c_str(), O_RDWR); // becomes the controlling terminal
            ioctl(tty, TIOCSCTTY, 0);
            dup2(tty, 0);
            dup2(tty, 1);
            dup2(tty, 2);
            unsetenv("TAMREL_DBA_PASSWORD");
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            std::string program = std::string(TAMREL_BIN_DIR) + "/tamrel-config";
            std::vector<char*> argv{program.data()};
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~CPtyProgram() {
        if (m_pid > 0 && !m_bReaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }
    bool Started() const { return m_pid > 0 && m_slave >= 0; }

    // Reads what the program wrote for up to `ms`, or until `done`.
    void Read(int ms, const std::function<bool()>& done = {}) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end && !(done && done())) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            Append(std::string(buffer, static_cast<size_t>(n)));
        }
    }
    bool WaitFor(const std::string& text, int ms) {
        Read(ms, [&] { return m_output.find(text) != std::string::npos; });
        return m_output.find(text) != std::string::npos;
    }
    void Type(const std::string& keys) { ASSERT_EQ(write(m_master, keys.data(), keys.size()), ssize_t(keys.size())); }
    void Signal(int signal) { kill(m_pid, signal); }
    void Resize(unsigned short columns) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = 24;
        ioctl(m_master, TIOCSWINSZ, &size);
    }
    bool EchoOn() const {
        termios t{};
        return tcgetattr(m_slave, &t) == 0 && (t.c_lflag & ECHO) != 0;
    }
    // Waits for the program's end while reading its output; the wait status, -1 on time-out.
    int Wait(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (Clock::now() < end) {
            Read(20);
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_bReaped = true;
                Read(50);
                return status;
            }
        }
        return -1;
    }
    const std::string& Output() const { return m_output; }

protected:
    virtual void Append(const std::string& chunk) { m_output += chunk; }

    int m_master = -1, m_slave = -1;
    pid_t m_pid = -1;
    bool m_bReaped = false;
    std::string m_output;
};

class CliTerminalTest : public ::testing::Test {
protected:
    CliTerminalTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static std::vector<std::string> InstallArgs(const std::string& service) {
        return {"install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
    }
    CTempHome m_home;
};

// Echo is off while the password is typed, and on again however the prompt ends: a shell
// like dash does not reset the terminal after a program dies.
TEST_F(CliTerminalTest, ThePasswordPromptRestoresEchoOnEveryWayOut) {
    const struct {
        const char* name;
        std::function<void(CPtyProgram&)> end;
        int signal;   // the signal the program dies of, 0 for an exit
        int exitCode; // when it exits
    } cases[] = {
        {"Ctrl-C", [](CPtyProgram& p) { p.Type("\x03"); }, SIGINT, 0},
        {"SIGTERM", [](CPtyProgram& p) { p.Signal(SIGTERM); }, SIGTERM, 0},
        {"SIGHUP", [](CPtyProgram& p) { p.Signal(SIGHUP); }, SIGHUP, 0},
        {"end of input", [](CPtyProgram& p) { p.Type("\x04"); }, 0, 2},
        {"a password", [](CPtyProgram& p) { p.Type("change_on_install\n"); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPtyProgram program(InstallArgs("ORA10G"), {}, 100);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitFor("Password for SYS@ORA10G: ", 10000)) << program.Output();
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (program.EchoOn() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(program.EchoOn()) << "echo still on at the prompt";
        c.end(program);
        int status = program.Wait(60000);
        ASSERT_NE(status, -1) << "still running: " << program.Output();
        if (c.signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << program.Output();
        }
        EXPECT_TRUE(program.EchoOn()) << "the terminal was left without echo";
        EXPECT_EQ(program.Output().find("change_on_install"), std::string::npos) << "the password was echoed";
    }
}

// The prompt names the account the password is for, as the command will log on with it.
TEST_F(CliTerminalTest, ThePasswordPromptNamesTheAccount) {
    ASSERT_EQ(RunCli(InstallArgs("ORA10G"), {{"TAMREL_DBA_PASSWORD", "change_on_install"}}).exitCode, 0);
    const struct {
        std::vector<std::string> args;
        const char* prompt;
    } cases[] = {
        {InstallArgs("ORA9I"), "Password for SYS@ORA9I: "},
        {{"info", "--service", "ORA19C", "--user", "SYSTEM"}, "Password for SYSTEM@ORA19C: "},
        {{"verify", "--service", "(LOCAL)"}, "Password for SYS@(LOCAL): "},
        {{"passwd", "ORA10G"}, "Password for SYS@ORA10G: "},
        {{"passwd", "ORA10G", "--user", "SYSTEM"}, "Password for SYSTEM@ORA10G: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        CPtyProgram program(c.args, {}, 100);
        ASSERT_TRUE(program.Started());
        EXPECT_TRUE(program.WaitFor(c.prompt, 10000)) << program.Output();
        // Typed only once echo is off: the prompt flushes what came before.
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (program.EchoOn() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        program.Type("\x04"); // no password: a usage error, nothing done
        const int status = program.Wait(30000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << program.Output();
    }
}

// On a terminal the rows an upgrade loses are listed before the question, whose own text
// is unchanged; answering no keeps them.
TEST_F(CliTerminalTest, TheRowsAnUpgradeLosesComeBeforeTheQuestion) {
    const std::pair<std::string, std::string> password = {"TAMREL_DBA_PASSWORD", "change_on_install"};
    ASSERT_EQ(RunCli(InstallArgs("ORA10G"), {password}).exitCode, 0);
    auto session = sandbox::NewSandboxSession();
    ASSERT_EQ(session->Connect({"ORA10G", "SYS", "change_on_install", db::kModeSysdba}), 0);
    for (const char* metric : {"A", "B", "C"})
        ASSERT_EQ(session->Execute(std::string("INSERT INTO TAMREL.TAMREL_ALERT_LOG (raised_at, metric_code, "
                                               "severity) VALUES (SYSDATE, '") +
                                   metric + "', 'W')"),
                  0)
            << session->LastError().text;
    ASSERT_EQ(session->Commit(), 0);
    session->Disconnect();

    CPtyProgram program(InstallArgs("ORA10G"), {password}, 120);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("Upgrade? [y/N] ", 30000)) << program.Output();
    const std::string& shown = program.Output();
    const size_t listing = shown.find("an upgrade drops and creates again");
    const size_t rows = shown.find("TAMREL_ALERT_LOG");
    const size_t question = shown.find("Do you want to upgrade or reconfigure?");
    ASSERT_NE(listing, std::string::npos) << shown;
    ASSERT_NE(rows, std::string::npos) << shown;
    ASSERT_NE(question, std::string::npos) << shown;
    EXPECT_LT(listing, question);
    EXPECT_LT(rows, question);
    EXPECT_NE(shown.find("3 rows", rows), std::string::npos) << shown;
    EXPECT_NE(shown.find("Tamrel Catalog is already configured for this database with version"), std::string::npos);
    program.Type("n\n");
    const int status = program.Wait(30000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << program.Output();
    sandbox::SqlResult count = sandbox::RunAsSysdba("ORA10G", "SELECT count(*) FROM TAMREL.TAMREL_ALERT_LOG");
    ASSERT_FALSE(count.rows.empty());
    EXPECT_EQ(count.rows[0][0], std::optional<std::string>("3")) << "a declined upgrade dropped rows";
}

// Follows what a terminal shows on the cursor's line: "\r" goes to its start, "ESC[K"
// clears to its end, "\n" starts a new one. Every drawing of the progress line
// ("\r" text "ESC[K" without a newline) is kept.
class CLineWatcher : public CPtyProgram {
public:
    using CPtyProgram::CPtyProgram;
    std::string line;
    std::vector<std::string> drawings;

private:
    void Append(const std::string& chunk) override {
        CPtyProgram::Append(chunk);
        for (char ch : chunk) {
            if (m_escape) {
                if (ch >= '@' && ch <= '~' && ch != '[') {
                    if (ch == 'K') {
                        if (m_afterReturn && !m_drawing.empty())
                            drawings.push_back(m_drawing);
                        line.resize(std::min(line.size(), m_column));
                    }
                    m_escape = false;
                    m_drawing.clear();
                }
                continue;
            }
            if (ch == '\033') {
                m_escape = true;
            } else if (ch == '\r') {
                m_column = 0;
                m_drawing.clear();
                m_afterReturn = true;
            } else if (ch == '\n') {
                line.clear();
                m_column = 0;
                m_drawing.clear();
                m_afterReturn = false;
            } else {
                if (m_column < line.size())
                    line[m_column] = ch;
                else
                    line += ch;
                ++m_column;
                m_drawing += ch;
            }
        }
    }
    bool m_escape = false, m_afterReturn = false;
    std::string m_drawing;
    size_t m_column = 0;
};

TEST_F(CliTerminalTest, TheProgressLineStaysInViewCutToTheTerminalsWidth) {
    for (const char* service : {"ORA9I", "ORA10G"})
        ASSERT_EQ(
            RunCli({"install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"},
                   {{"TAMREL_DBA_PASSWORD", "change_on_install"}})
                .exitCode,
            0);
    for (unsigned short columns : {40, 120}) {
        SCOPED_TRACE(columns);
        CLineWatcher program({"batch", "--jobs", "2"}, {{"TAMREL_SANDBOX_LATENCY_MS", "2"}}, columns);
        ASSERT_TRUE(program.Started());
        // Samples of the cursor's line every 50 ms from the first drawing to the summary.
        int samples = 0, visible = 0;
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end && program.Output().find("Summary:") == std::string::npos) {
            program.Read(50);
            if (program.drawings.empty() || program.Output().find("Summary:") != std::string::npos)
                continue;
            ++samples;
            visible += !program.line.empty() && program.line.find(": ") != std::string::npos;
        }
        int status = program.Wait(30000);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << program.Output().substr(0, 2000);
        ASSERT_GE(samples, 10) << "the run was too short to judge";
        EXPECT_GE(visible * 10, samples * 8) << visible << " of " << samples << " samples showed the progress line";
        size_t longest = 0;
        for (const std::string& drawing : program.drawings) {
            EXPECT_LT(drawing.size(), columns) << "wraps: " << drawing;
            longest = std::max(longest, drawing.size());
        }
        if (columns > 80)
            EXPECT_GT(longest, 39u) << "cut shorter than the terminal";
        else
            EXPECT_EQ(longest, columns - 1u) << "not cut to the terminal's width";
        // The run ends with the line gone: nothing stale after the summary.
        EXPECT_TRUE(program.line.empty()) << program.line;
    }
}

TEST_F(CliTerminalTest, TheProgressLineFollowsAResizeAndNeverReachesAPipe) {
    ASSERT_EQ(
        RunCli({"install", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"},
               {{"TAMREL_DBA_PASSWORD", "change_on_install"}})
            .exitCode,
        0);
    CLineWatcher program({"batch"}, {{"TAMREL_SANDBOX_LATENCY_MS", "2"}}, 120);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("\033[K", 30000)) << program.Output();
    program.Resize(30); // the kernel sends SIGWINCH to the terminal's foreground process group
    program.Read(300);
    const size_t afterResize = program.drawings.size();
    ASSERT_TRUE(program.WaitFor("Summary:", 120000)) << program.Output().substr(0, 2000);
    ASSERT_GT(program.drawings.size(), afterResize) << "no drawing after the resize";
    for (size_t i = afterResize; i < program.drawings.size(); ++i)
        EXPECT_LT(program.drawings[i].size(), 30u) << program.drawings[i];
    EXPECT_TRUE(WIFEXITED(program.Wait(30000)));

    // In a pipe or a file: the log lines alone, no carriage returns or escapes.
    CliResult piped = RunCli({"batch"});
    EXPECT_EQ(piped.exitCode, 0) << piped.All();
    EXPECT_EQ(piped.All().find('\r'), std::string::npos);
    EXPECT_EQ(piped.All().find('\033'), std::string::npos);
}

} // namespace
} // namespace tamrel::test
