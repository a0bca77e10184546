// The catalog owner's password: from a private file or a systemd credential as well as the
// variable; a file that cannot be read stops the run (never the built-in default instead),
// and off the sandbox a run that gives TAMREL the built-in default says so.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxSession.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tamrel::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
const std::string kSysPassword = "change_on_install";
const std::vector<std::string> kInstall = {
    "install", "--yes", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
const char* const kNote = "the catalog owner TAMREL gets the built-in default password";

class CliOwnerPasswordTest : public ::testing::Test {
protected:
    CliOwnerPasswordTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    std::string WriteSecret(const std::string& name, const std::string& text, mode_t mode = 0600) {
        const std::filesystem::path path = m_home.Path() / name;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path.string();
    }
    static bool OwnerLogsOnWith(const std::string& password) {
        sandbox::CSandboxSession session;
        db::ConnectParams params;
        params.serviceName = "ORA10G";
        params.user = "TAMREL";
        params.password = password;
        return session.Connect(params) == 0;
    }
    // The tests run once on the sandbox driver and once through the Oracle client driver.
    static bool OffTheSandbox() {
        const char* driver = std::getenv("TAMREL_DRIVER");
        return driver && std::string(driver) == "oci";
    }
    CTempHome m_home;
};

struct SourceCase {
    const char* name;
    const char* variable; // set to the file's path
    const char* fileName; // for the credential: the name in $CREDENTIALS_DIRECTORY
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnerPasswordSources : public CliOwnerPasswordTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(OwnerPasswordSources, TheOwnerGetsThePasswordOfTheFile) {
    const SourceCase& c = GetParam();
    const std::string file = WriteSecret(c.fileName, "FILE_OWNER_PW_01\n");
    const std::string value = std::string(c.variable) == "CREDENTIALS_DIRECTORY" ? m_home.Path().string() : file;
    CliResult r = RunCli(kInstall, {{"TAMREL_DBA_PASSWORD", kSysPassword}, {c.variable, value}});
    ASSERT_EQ(r.exitCode, 0) << r.All();
    EXPECT_EQ(r.All().find("FILE_OWNER_PW_01"), std::string::npos) << r.All();
    EXPECT_EQ(r.err.find(kNote), std::string::npos) << r.err;
    EXPECT_TRUE(OwnerLogsOnWith("FILE_OWNER_PW_01"));
    EXPECT_FALSE(OwnerLogsOnWith("TMRL_CAT_3151_PW"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerPasswordSources,
                         ::testing::Values(SourceCase{"File", "TAMREL_CATALOG_OWNER_PASSWORD_FILE", "owner-pw"},
                                           SourceCase{"Credential", "CREDENTIALS_DIRECTORY", "catalog-owner-password"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliOwnerPasswordTest, AFileThatCannotBeReadStopsBeforeAnythingIsChanged) {
    const std::string missing = (m_home.Path() / "missing").string();
    CliResult r =
        RunCli(kInstall, {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"TAMREL_CATALOG_OWNER_PASSWORD_FILE", missing}});
    EXPECT_NE(r.exitCode, 0) << r.All();
    EXPECT_NE(r.All().find("The catalog owner password could not be read: cannot read " + missing), std::string::npos)
        << r.All();
    sandbox::SqlResult owner =
        sandbox::RunAsSysdba("ORA10G", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'");
    ASSERT_EQ(owner.status, 0);
    EXPECT_EQ(*owner.rows.at(0).at(0), "0");
}

TEST_F(CliOwnerPasswordTest, AFileOthersCanReadIsReported) {
    const std::string file = WriteSecret("loose", "LOOSE_OWNER_PW01\n", 0644);
    CliResult r =
        RunCli(kInstall, {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"TAMREL_CATALOG_OWNER_PASSWORD_FILE", file}});
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(
        r.err.find("The catalog owner password file " + file + " can be read or changed by other users (mode 0644)"),
        std::string::npos)
        << r.err;
    // The administrator's password file gets the same warning.
    const std::string dba = WriteSecret("dba", kSysPassword + "\n", 0640);
    std::vector<std::string> args = kInstall;
    args.insert(args.end(), {"--password-file", dba});
    CliResult again = RunCli(args);
    EXPECT_EQ(again.exitCode, 0) << again.All();
    EXPECT_NE(
        again.err.find("warning: the password file " + dba + " can be read or changed by other users (mode 0640)"),
        std::string::npos)
        << again.err;
}

// Off the sandbox, install and check say once that TAMREL gets the built-in password; JSON
// carries it as a warning. On the sandbox (a rehearsal) they do not.
TEST_F(CliOwnerPasswordTest, TheBuiltInPasswordIsSaidOffTheSandbox) {
    const Env sys = {{"TAMREL_DBA_PASSWORD", kSysPassword}};
    std::vector<std::string> args = kInstall;
    args.push_back("--json");
    CliResult installed = RunCli(args, sys);
    ASSERT_EQ(installed.exitCode, 0) << installed.All();
    OrderedJson json = ParseJsonOutput(installed.out);
    ASSERT_FALSE(json.is_discarded()) << installed.out;
    const OrderedJson& result = json["results"][0];
    const size_t first = installed.err.find(kNote);
    if (OffTheSandbox()) {
        ASSERT_NE(first, std::string::npos) << installed.err;
        EXPECT_EQ(installed.err.find(kNote, first + 1), std::string::npos) << "said once: " << installed.err;
        ASSERT_TRUE(result.contains("warnings")) << installed.out;
        EXPECT_NE(result["warnings"][0].get<std::string>().find("TAMREL_CATALOG_OWNER_PASSWORD_FILE"),
                  std::string::npos);
    } else {
        EXPECT_EQ(first, std::string::npos) << installed.err;
        EXPECT_FALSE(result.contains("warnings")) << installed.out;
    }
    CliResult check = RunCli({"check", "--service", "ORA10G", "--json"}, sys);
    OrderedJson checked = ParseJsonOutput(check.out);
    ASSERT_FALSE(checked.is_discarded()) << check.All();
    bool warned = false;
    for (const auto& finding : checked["findings"])
        warned = warned || (finding["code"] == "owner-password" && finding["severity"] == "warning");
    EXPECT_EQ(warned, OffTheSandbox()) << check.out;
    // A password of the administrator's choosing: nothing to say.
    CliResult chosen =
        RunCli({"check", "--service", "ORA10G"},
               {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"TAMREL_CATALOG_OWNER_PASSWORD", "CHOSEN_OWNER_P01"}});
    EXPECT_EQ(chosen.All().find(kNote), std::string::npos) << chosen.All();
}

} // namespace
} // namespace tamrel::test
