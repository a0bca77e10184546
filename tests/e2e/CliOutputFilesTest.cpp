// Files written on request and what a running program leaves for others to read: a fix
// script never lands on the home's own files or through a link, created private; --log-dir
// keeps every run's log; the administrator's password leaves the environment once read.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel::test {
namespace {

namespace fs = std::filesystem;
const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kSys = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A folder of the administrator's, outside the home.
class COutsideFolder {
public:
    COutsideFolder() {
        std::string pattern = (fs::temp_directory_path() / "tamrel-out-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~COutsideFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    COutsideFolder(const COutsideFolder&) = delete;
    COutsideFolder& operator=(const COutsideFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

class CliOutputFilesTest : public ::testing::Test {
protected:
    CliOutputFilesTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Install(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {
            "install", "--yes", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace",
            "TEMP"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, kSys);
    }
    static CliResult CheckInto(const fs::path& script) {
        return RunCli({"check", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace",
                       "TEMP", "--fix-script", script.string()},
                      kSys);
    }
    CTempHome m_home;
    COutsideFolder m_out;
};

// The places a fix script must not go, each left as it was.
TEST_F(CliOutputFilesTest, AFixScriptIsRefusedWhereItWouldDamage) {
    ASSERT_EQ(Install().exitCode, 0);
    const fs::path list = m_home.Path() / "TamrelConfigAdmin.cfg";
    const std::string listBytes = ReadBytes(list);
    ASSERT_FALSE(listBytes.empty());
    const fs::path victim = m_out.Path() / "victim.txt";
    std::ofstream(victim) << "keep me\n";
    fs::create_symlink(victim, m_out.Path() / "link.sql");
    ASSERT_EQ(::mkfifo((m_out.Path() / "fifo.sql").c_str(), 0600), 0);
    fs::create_directories(m_home.Path() / "Sandbox");

    struct Case {
        fs::path path;
        const char* says;
    };
    const std::vector<Case> cases = {{list, "one of the program's own files"},
                                     {m_home.Path() / "Sandbox" / "fix.sql", "one of the program's own files"},
                                     {m_out.Path() / "link.sql", "is a symbolic link: not followed"},
                                     {m_out.Path() / "fifo.sql", "is not a regular file"}};
    for (const Case& c : cases) {
        CliResult r = CheckInto(c.path);
        EXPECT_EQ(r.exitCode, 1) << c.path << "\n" << r.All();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.path << "\n" << r.err;
    }
    EXPECT_EQ(ReadBytes(list), listBytes);
    EXPECT_EQ(ReadBytes(victim), "keep me\n");
    EXPECT_FALSE(fs::exists(m_home.Path() / "Sandbox" / "fix.sql"));
}

TEST_F(CliOutputFilesTest, AFixScriptIsCreatedPrivate) {
    const fs::path script = m_out.Path() / "fix.sql";
    CliResult r = CheckInto(script);
    ASSERT_TRUE(fs::is_regular_file(script)) << r.All();
    EXPECT_EQ(ModeOf(script), 0600u);
}

// Each run its own dated log; SERVICE.log names the last, and a log an older version left
// under that name is kept.
TEST_F(CliOutputFilesTest, LogDirKeepsEveryRunsLog) {
    const fs::path logs = m_out.Path();
    std::ofstream(logs / "ORA10G.log") << "an older run\n";
    ASSERT_EQ(Install({"--log-dir", logs.string()}).exitCode, 0);
    ASSERT_EQ(Install({"--log-dir", logs.string()}).exitCode, 0);
    std::vector<fs::path> dated;
    for (const auto& entry : fs::directory_iterator(logs))
        if (entry.path().filename().string().rfind("ORA10G-", 0) == 0)
            dated.push_back(entry.path());
    std::sort(dated.begin(), dated.end());
    ASSERT_EQ(dated.size(), 3u) << "the older log and two runs";
    EXPECT_EQ(ReadBytes(dated.front()), "an older run\n");
    for (size_t i = 1; i < dated.size(); ++i) {
        EXPECT_EQ(ModeOf(dated[i]), 0600u) << dated[i];
        EXPECT_NE(ReadBytes(dated[i]).find("Finished Successfully."), std::string::npos) << dated[i];
    }
    ASSERT_TRUE(fs::is_symlink(logs / "ORA10G.log"));
    EXPECT_EQ(fs::read_symlink(logs / "ORA10G.log"), dated.back().filename());
}

// While it runs, the program's environment no longer holds the password it read.
TEST_F(CliOutputFilesTest, ThePasswordLeavesTheEnvironmentOnceRead) {
    std::string environ;
    CliRun run;
    run.args = {"install", "--yes", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace",
                "TEMP"};
    run.env = {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"TAMREL_SANDBOX_LATENCY_MS", "5"}};
    run.interruptAfterMs = 300;
    run.whileRunning = [&environ](int pid) { environ = ReadBytes("/proc/" + std::to_string(pid) + "/environ"); };
    CliResult r = RunCli(run);
    EXPECT_EQ(r.exitCode, 0) << r.All();
    ASSERT_NE(environ.find("TAMREL_HOME="), std::string::npos) << "read while it ran";
    EXPECT_EQ(environ.find(kSysPassword), std::string::npos);
}

} // namespace
} // namespace tamrel::test
