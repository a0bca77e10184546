// The command line as a package installs it: the program in <prefix>/bin, the catalog in
// <prefix>/share/tamrel/Config, no TAMREL_HOME. Its list and sandbox go to the user's data
// folder, private to the user; nothing is written beside the program.
#include "CliRunner.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tamrel::test {
namespace {
namespace fs = std::filesystem;

const std::string kSysPassword = "change_on_install";

unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class CliInstalledLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_prefix = m_scratch.Path() / "usr";
        fs::create_directories(m_prefix / "bin");
        fs::create_directories(m_prefix / "share" / "tamrel");
        // A copy, not a link: the program finds its prefix from its own path.
        fs::copy_file(fs::path(TAMREL_BIN_DIR) / "tamrel-config", Program());
        fs::create_directory_symlink(fs::path(TAMREL_BIN_DIR) / "Config", m_prefix / "share" / "tamrel" / "Config");
        fs::create_directories(UserHome());
    }
    std::string Program() const { return (m_prefix / "bin" / "tamrel-config").string(); }
    fs::path UserHome() const { return m_scratch.Path() / "me"; }
    CliResult Run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) const {
        env.emplace_back("HOME", UserHome().string());
        env.emplace_back("TAMREL_DBA_PASSWORD", kSysPassword);
        CliRun run;
        run.args = std::move(args);
        run.env = std::move(env);
        run.program = Program();
        run.unset = {"TAMREL_HOME", "XDG_DATA_HOME"};
        return RunCli(run);
    }
    static std::vector<std::string> InstallArgs(const std::string& service) {
        return {"install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
    }

    CTempHome m_scratch;
    fs::path m_prefix;
};

TEST_F(CliInstalledLayoutTest, VersionNamesTheUsersDataFolderAndTheInstalledCatalog) {
    const CliResult version = Run({"--version"});
    ASSERT_EQ(version.exitCode, 0) << version.All();
    const fs::path data = UserHome() / ".local" / "share" / "tamrel";
    EXPECT_NE(version.out.find("home: " + data.string() + " (installed)\n"), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("catalog: " + (m_prefix / "share" / "tamrel" / "Config").string() + "\n"),
              std::string::npos)
        << version.out;
    EXPECT_EQ(Mode(data), 0700u);
}

TEST_F(CliInstalledLayoutTest, InstallKeepsTheListPrivateInTheDataFolderAndNothingBesideTheProgram) {
    const CliResult install = Run(InstallArgs("ORA10G"));
    ASSERT_EQ(install.exitCode, 0) << install.All();
    const fs::path data = UserHome() / ".local" / "share" / "tamrel";
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data / "TamrelConfigAdmin.cfg"), 0600u);
    EXPECT_TRUE(fs::is_directory(data / "Sandbox"));
    for (const auto& entry : fs::directory_iterator(m_prefix / "bin"))
        EXPECT_EQ(entry.path().filename(), "tamrel-config") << "written beside the program: " << entry.path();

    const CliResult verify = Run({"verify", "--service", "ORA10G"});
    EXPECT_EQ(verify.exitCode, 0) << verify.All();
    // Another data folder is another user's list: nothing configured there.
    const CliResult other = Run({"list"}, {{"XDG_DATA_HOME", (m_scratch.Path() / "xdg").string()}});
    EXPECT_EQ(other.exitCode, 3) << other.All();
}

TEST_F(CliInstalledLayoutTest, AServiceHomeWithoutConfigUsesTheInstalledCatalog) {
    const fs::path service = m_scratch.Path() / "var-lib-tamrel";
    fs::create_directories(service);
    const CliResult install = Run(InstallArgs("ORA19C"), {{"TAMREL_HOME", service.string()}});
    ASSERT_EQ(install.exitCode, 0) << install.All();
    EXPECT_TRUE(fs::exists(service / "TamrelConfigAdmin.cfg"));
    EXPECT_FALSE(fs::exists(UserHome() / ".local"));
}

} // namespace
} // namespace tamrel::test
